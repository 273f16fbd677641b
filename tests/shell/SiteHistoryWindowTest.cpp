// Tools > Site History: the open configuration's snapshots newest first, two
// compared, the change report printed to PDF, one opened as Untitled.
#include "WindowFixture.h"

#include "compare/SendBodies.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "reports/ChangeReport.h"
#include "shell/frmSiteHistory.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Builds a site history with two snapshots of one site, whose caller ID for station 12 changes
// between them, and one snapshot of another site that the window must leave out.
class SiteHistoryWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The site identity goes into the working database at TempDbPath, where the
        // opened-as-Untitled check reads it later.
        const QString working = ctx().paths.TempDbPath();
        ASSERT_TRUE(SiteIdentity::write(working, site));
        ctx().state.CurrentFileName = folder.file(QStringLiteral("north.mdb"));
        ctx().state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
        SiteHistory history(SiteSnapshots::databasePath(ctx().paths));
        // Each pass changes station 12's caller ID and stores the database's current bodies as a
        // snapshot: first Office as a Send, then Lobby as a Receive dated later in the month, so
        // the Receive snapshot is the newer.
        for (const auto &[text, direction] : {std::pair{"Office", "Send"}, std::pair{"Lobby", "Receive"}}) {
            db->exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 12"),
                     {QString::fromLatin1(text)});
            SiteHistory::Snapshot s;
            s.site = site;
            // The direction's first letter picks the day: S gives the earlier one.
            s.taken = QDateTime(QDate(2024, 5, direction[0] == 'S' ? 1 : 20), QTime(10, 30), Qt::UTC);
            s.direction = QString::fromLatin1(direction);
            s.revision = QStringLiteral("3.10");
            s.link = QStringLiteral("Port 1");
            s.file = ctx().state.CurrentFileName;
            s.who = QStringLiteral("ann");
            // Stored::Added confirms that each snapshot went in as new.
            ASSERT_EQ(history.store(s, SendBodies::build(*db, ctx().log).bodies), SiteHistory::Stored::Added);
        }
        // Another site's snapshot is not shown.
        SiteHistory::Snapshot other;
        // A fresh identity makes this snapshot another site's; its single body is enough to store
        // it.
        other.site = SiteIdentity::fresh();
        other.taken = QDateTime::currentDateTimeUtc();
        other.direction = QStringLiteral("Send");
        ASSERT_EQ(history.store(other, {QStringLiteral("S")}), SiteHistory::Stored::Added);
    }
    // Given a fresh identity when the fixture is built, before SetUp runs.
    QString site = SiteIdentity::fresh();
};
} // namespace

TEST_F(SiteHistoryWindow, ComparesTwoPrintsTheChangesAndOpensOneAsUntitled)
{
    frmSiteHistory window(ctx(), nullptr);
    // Form_Load reports false when the history cannot be read, as the damaged-history test checks.
    ASSERT_TRUE(window.Form_Load());
    window.show();
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("lstSnapshots"));
    ASSERT_NE(list, nullptr);
    // Two rows, because the other site's snapshot is left out. Columns 2, 3 and 4 hold the
    // direction, revision and who.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Receive")) << "newest first";
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("3.10"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("ann"));
    auto *print = window.findChild<QPushButton *>(QStringLiteral("cmdPrintChanges"));
    auto *openAsUntitled = window.findChild<QPushButton *>(QStringLiteral("cmdOpenAsUntitled"));
    // Printing needs two snapshots selected.
    EXPECT_FALSE(print->isEnabled());

    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    // With two selected, printing turns on and opening as Untitled turns off, and the change text
    // lists the one caller ID change, Office to Lobby.
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(openAsUntitled->isEnabled());
    EXPECT_EQ(window.findChild<QPlainTextEdit *>(QStringLiteral("txtChanges"))->toPlainText(),
              QStringLiteral("Station 12: caller ID \"Office\" → \"Lobby\""));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblChanges"))->text(),
              QStringLiteral("1 change(s) from snapshot 1 to snapshot 2:"));
    // changeReport gives the report for the current selection; its heading starts with snapshot 1
    // and names the Receive snapshot's controller revision.
    const std::optional<ChangeReport> report = window.changeReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->heading().startsWith(QStringLiteral("Snapshot 1, "))) << report->heading().toStdString();
    EXPECT_TRUE(report->heading().contains(QStringLiteral("Receive, controller 3.10")));

    // The preview shows the report's pages, as the printer would get them.
    int previewPages = -1;
    // The preview dialog is modal, so the click below does not return until it closes. This timer
    // fires inside the dialog's event loop, reads the page count and rejects the dialog.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
            previewPages = widget->pageCount();
        preview->reject();
    });
    window.findChild<QPushButton *>(QStringLiteral("cmdPreviewChanges"))->click();
    // The single change fits on one page.
    EXPECT_EQ(previewPages, 1);

    QTemporaryDir pdfDir;
    const QString shots = qEnvironmentVariable("LINNET_SHOT_DIR");
    // Printing goes to a PDF in the folder named by this variable. With LINNET_SHOT_DIR set, that
    // folder is used and the PDF and a screenshot are kept; otherwise a temporary folder is used.
    // The variable is unset right after so no later print is redirected.
    qputenv(PrintDestination::kEnvironmentVariable, (shots.isEmpty() ? pdfDir.path() : shots).toLocal8Bit());
    print->click();
    qunsetenv(PrintDestination::kEnvironmentVariable);
    const QString pdf = QDir(shots.isEmpty() ? pdfDir.path() : shots).filePath(ChangeReport::kPdfName);
    // The last message names the saved file; a size over 1000 bytes shows a real document was
    // written.
    EXPECT_EQ(prompter().texts().last(), QStringLiteral("The change report was saved as ") + pdf + u'.');
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    if (!shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/frmSiteHistory.png"));

    // The older one back as a new, unsaved configuration of the same site.
    list->clearSelection();
    // Opening as Untitled needs exactly one selection; item 1 is the older, Office snapshot.
    list->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(openAsUntitled->isEnabled());
    ctx().state.CurrentFileName.clear(); // nothing open to close first
    openAsUntitled->click();
    // The restored configuration is named Untitled and marked unsaved. It keeps the same site
    // identity and holds the older caller ID.
    EXPECT_EQ(ctx().state.CurrentFileName.value(), QStringLiteral("Untitled"));
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(SiteIdentity::read(ctx().paths.TempDbPath()), site);
    // Opened read-only; the stored caller ID is trimmed before the compare.
    Database restored(ctx().paths.TempDbPath(), Database::Mode::ReadOnly);
    EXPECT_EQ(
        restored.scalar(QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 12"))->toString().trimmed(),
        QStringLiteral("Office"));
}

// A history damaged inside its pages (its header intact) is said to be
// unreadable, with the reason, rather than shown as a site without snapshots.
TEST_F(SiteHistoryWindow, ADamagedHistoryIsSaidToBeUnreadable)
{
    // SetUp has already stored snapshots, so the history file exists and is larger than its first
    // page.
    const QString path = SiteSnapshots::databasePath(ctx().paths);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 header = 4096; // the first page, which holds the header and the schema
        ASSERT_GT(file.size(), header);
        ASSERT_TRUE(file.seek(header));
        // Overwrites every byte after the first 4096 with one repeated byte, leaving the header
        // readable.
        file.write(QByteArray(file.size() - header, '\x5a'));
    }
    frmSiteHistory window(ctx(), nullptr);
    // Loading fails and shows one exclamation message with the path and the words is damaged,
    // instead of an empty list.
    EXPECT_FALSE(window.Form_Load());
    ASSERT_FALSE(prompter().asked().isEmpty());
    EXPECT_TRUE(prompter().texts().last().startsWith(QStringLiteral("The site history cannot be read:\r\n") + path +
                                                     QStringLiteral(" is damaged")))
        << prompter().texts().last().toStdString();
    EXPECT_EQ(prompter().asked().last().icon, Prompter::Exclamation);
}
