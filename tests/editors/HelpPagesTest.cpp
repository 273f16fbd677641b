#include "MainWindowUnderTest.h"
#include "ScheduleWindowFixture.h"

#include "core/Variant.h"
#include "modemui/ModemWindowsRegistration.h"
#include "shell/HelpCommands.h"
#include "shell/frmHelp.h"
#include "shell/frmMenu.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace {
// The anchors the installed help file holds.
QSet<QString> helpAnchors(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> out;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression id(uR"re((?:id|name)="([^"]+)")re"_s);
    for (auto it = id.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Each window the registry or the shell knows that has no help page, or
// names one the help does not hold.
QStringList windowsWithoutPages(const WindowRegistry &registry, const QSet<QString> &anchors)
{
    QStringList windows = registry.namesWithHelp() + HelpCommands::shellWindows();
    for (const EditorEntry &entry : registry.editors())
        windows << entry.window;
    windows.removeDuplicates();
    QStringList out;
    for (const QString &window : windows) {
        QString page = registry.helpPage(window);
        if (page.isEmpty())
            page = HelpCommands::shellHelpPage(window);
        if (page.isEmpty())
            out << window + u": no help page"_s;
        else if (!anchors.contains(page))
            out << window + u": no page \""_s + page + u"\" in the help"_s;
    }
    return out;
}
} // namespace

class HelpPages : public ScheduleWindowFixture {
protected:
    void SetUp() override
    {
        ScheduleWindowFixture::SetUp();
        registerModemWindows(registry);
        // The build's variant and its HTML help file, in the application folder as installed.
        ctx().state.variant = Variant::record(Variant::activeRow(), Variant::kHtmlHelpLevel);
        const QString help = ctx().state.variant.HelpFileName;
        QFile::copy(TempAppFolder::templatesDir() + u"/"_s + help, ctx().paths.file(help));
        anchors = helpAnchors(ctx().paths.file(help));
    }

    QSet<QString> anchors;
};

TEST_F(HelpPages, EveryWindowHasAPageInTheHelp)
{
    ASSERT_TRUE(anchors.contains(u"contents"_s)) << "help file not read";
    EXPECT_EQ(windowsWithoutPages(registry, anchors).join(u'\n').toStdString(), "");
    // The modal dialogs and the modem windows are among those checked.
    for (const char *window : {"frmConfig", "frmDate", "frmPrint", "frmComPort", "frmPhoneList", "frmEvent"})
        EXPECT_TRUE(registry.namesWithHelp().contains(QString::fromLatin1(window)) ||
                    registry.editor(QString::fromLatin1(window)))
            << window;
}

TEST_F(HelpPages, AWindowWithoutAPageOrWithAMissingOneIsCaught)
{
    registry.add(u"frmCareless"_s, [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; });
    registry.add(
        u"frmMisnamed"_s, [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; }, u"no-such-page"_s);
    EXPECT_EQ(windowsWithoutPages(registry, anchors).join(u'\n').toStdString(),
              "frmCareless: no help page\nfrmMisnamed: no page \"no-such-page\" in the help");
}

// F1 in the real main window: the page of the window that has the focus, in
// a schedule view and in the modal event editor it opens.
class HelpKey : public HelpPages {
protected:
    void SetUp() override
    {
        HelpPages::SetUp();
        ctx().state.CurrentFileName = u"Untitled"_s;
        menu = showMainWindow(ctx(), registry);
    }
    void TearDown() override
    {
        menu.reset();
        HelpPages::TearDown();
    }

    static frmHelp *help() { return qobject_cast<frmHelp *>(visibleWindow(u"frmHelp"_s)); }
    static QWidget *visibleWindow(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    std::unique_ptr<frmMenu> menu;
};

TEST_F(HelpKey, F1OpensThePageOfTheFocusedWindowAndEscapeClosesIt)
{
    addEvent(1, u"07:30"_s);
    menu->menuItem(u"mnuSched1"_s)->trigger();
    auto *sched = qobject_cast<frmSched *>(menu->mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(sched);
    QWidget *list = control<QWidget>(sched, u"lstEvent"_s);
    list->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"schedules"_s);
    EXPECT_GT(help()->findChild<QTextBrowser *>(u"txtHelp"_s)->verticalScrollBar()->value(), 0)
        << "not scrolled to the schedules";
    // Escape in the help's text closes the help only.
    QTest::keyClick(help()->findChild<QTextBrowser *>(u"txtHelp"_s), Qt::Key_Escape);
    EXPECT_FALSE(help());
    EXPECT_TRUE(sched->isVisible()) << "Escape reached the schedule";

    // In the modal event editor: its own page, in a help window it does not block.
    frmEvent *editor = openEditor(sched, 0);
    ASSERT_TRUE(editor);
    ASSERT_EQ(QApplication::activeModalWidget(), editor);
    startTime(editor)->setFocus();
    QTest::keyClick(startTime(editor), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"event-editor"_s);
    EXPECT_EQ(help()->parentWidget(), editor);
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(help()->findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
    EXPECT_FALSE(help());
    EXPECT_TRUE(editor->isVisible());
    click(editor, u"cmdClose"_s);
}

TEST_F(HelpKey, F1WithoutAWindowOpenShowsTheMainWindowsPageAndContentsTheTop)
{
    QTest::keyClick(menu.get(), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"main-window"_s);
    menu->menuItem(u"mnuHelpContents"_s)->trigger();
    EXPECT_EQ(help()->page(), QString());
}
