// The window that shows what an import of stations will change.
#include "WindowControls.h"

#include "config/stations/StationsCsv.h"
#include "editors/stations/frmImportPreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class ImportPreviewWindow : public ::testing::Test, protected WindowControls {};

StationsImportPlan planOf(QList<StationChange> changes)
{
    StationsImportPlan plan;
    plan.changes = std::move(changes);
    return plan;
}
} // namespace

TEST_F(ImportPreviewWindow, ListsTheChangesAndAsksBeforeImportingMarkedOnes)
{
    const QString zeros = u"the leading zeros are gone"_s;
    const StationsImportPlan plan = planOf(
        {{5, 6, u"arch number"_s, u"0035"_s, u"35"_s, zeros}, {5, 6, u"caller ID"_s, u"Desk"_s, u"Office"_s, {}}});
    frmImportPreview window(u"/tmp/site stations.csv"_s, plan);
    EXPECT_EQ(window.windowTitle(), u"Import Stations"_s);
    EXPECT_EQ(control<QLabel>(&window, u"lblSummary"_s)->text(),
              u"Importing site stations.csv changes 2 value(s) of the stations:\n1 of them look like a "
              u"spreadsheet's doing (marked); check them before importing."_s);
    auto *list = control<QTreeWidget>(&window, u"lstChanges"_s);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Station 5: arch number \"0035\" \u2192 \"35\""_s);
    EXPECT_EQ(list->topLevelItem(0)->text(1), zeros);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(1)->text(1).isEmpty());

    auto *import = control<QPushButton>(&window, u"cmdImport"_s);
    EXPECT_FALSE(import->isEnabled());
    control<QCheckBox>(&window, u"chkAcceptChanges"_s)->setChecked(true);
    EXPECT_TRUE(import->isEnabled());
    click(&window, u"cmdImport"_s);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Without marked changes Import is ready at once and there is nothing to accept.
    frmImportPreview plain(u"a.csv"_s, planOf({{5, 6, u"caller ID"_s, u"Desk"_s, u"Office"_s, {}}}));
    EXPECT_TRUE(control<QPushButton>(&plain, u"cmdImport"_s)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(&plain, u"chkAcceptChanges"_s)->isHidden());
    click(&plain, u"cmdCancel"_s);
    EXPECT_EQ(plain.result(), QDialog::Rejected);
}
