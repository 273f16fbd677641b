/*
 * Checks that every registered editor window, opened in the workspace as the main window opens it,
 * keeps the editor contract. A fixture builds a main window holding an MDI area and a
 * ChildWindows; breaches() opens one window number of an entry and lists each breach it finds. It
 * checks the window's name, its state when opened, and that it is restored when activated while
 * maximised. It then closes the window by OK, Cancel, Escape and the close box in turn, reopening
 * it each time. CarelessWindow breaks every rule so the second test can show each breach is
 * reported.
 */
#include "WindowFixture.h"

#include "shell/ChildWindows.h"
#include "ui/EditorWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Breaks the contract every way it can: it holds changes from the start, its
// OK, Cancel and Escape do nothing, it stays maximised when activated, and
// its close box marks the configuration changed without having Save
// recomputed.
class CarelessWindow : public QWidget, public EditorWindow {
public:
    CarelessWindow(AppContext &context, QWidget *parent) : QWidget(parent), m_context(context)
    {
        setObjectName(u"frmCareless"_s);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLineEdit(this));
        resize(300, 200);
    }
    // Reporting changes from the start is the breach "holds changes when opened".
    bool UncommittedChanges() const override { return true; }
    void cmdOk_Click() override {}
    void cmdCancel_Click() override {}

protected:
    // Marks the configuration changed without any Save recompute; the test expects both breaches
    // from the close box.
    void closeEvent(QCloseEvent *e) override
    {
        m_context.state.markUnsaved();
        QWidget::closeEvent(e);
    }

private:
    AppContext &m_context;
};

// The QMdiSubWindow wrapping a widget, or null when the widget is null or has no such frame around
// it.
QMdiSubWindow *frameOf(const QWidget *w)
{
    return w ? qobject_cast<QMdiSubWindow *>(w->parentWidget()) : nullptr;
}
} // namespace

// Every registered programming window opened as the main window opens it (a
// child of the workspace, on the working copy) keeps the editor contract the
// main window relies on for its bulk commands and the Save command.
class EditorContract : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // A fatal failure in the base SetUp stops the rest, so no workspace is built on a broken
        // fixture.
        if (HasFatalFailure())
            return;
        ctx().state.variant.ProductTitle = u"Linnet"_s;
        ctx().state.CurrentFileName = u"Untitled"_s;
        mdi = new QMdiArea(&main);
        auto *layout = new QVBoxLayout(&main);
        layout->addWidget(mdi);
        main.resize(1000, 800);
        // Built once the MDI area exists, since ChildWindows is given it; TearDown destroys it
        // before the base TearDown.
        children = std::make_unique<ChildWindows>(ctx(), registry, main, *mdi);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    void TearDown() override
    {
        children.reset();
        WindowFixture::TearDown();
    }

    // Deferred deletes are sent explicitly, so a closed window is deleted and any QPointer to it
    // is cleared before the caller checks.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *open(const QString &window, int number)
    {
        // Cleared before each open, so any unsaved mark found afterwards comes from that window
        // alone.
        ctx().state.UnsavedChanges = false;
        QWidget *w = children->open(window, number);
        settle();
        return w;
    }

    // Presses Escape in the window's first control that takes the focus.
    static void escape(QWidget *w)
    {
        for (QWidget *child : w->findChildren<QWidget *>())
            if (child->isEnabled() && child->isVisible() && child->focusPolicy() != Qt::NoFocus) {
                child->setFocus();
                break;
            }
        // Falls back to the window itself when no control took the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    }

    // What window number of an entry breaks of the contract; empty when
    // it keeps it.
    QStringList breaches(const EditorEntry &entry, int number)
    {
        QStringList out;
        QPointer<QWidget> w = open(entry.window, number);
        auto *editor = dynamic_cast<EditorWindow *>(w.data());
        if (!editor)
            return out << u"does not open as an editor window"_s;
        if (w->objectName() != entry.window)
            out << u"named "_s + w->objectName();
        if (editor->UncommittedChanges())
            out << u"holds changes when opened"_s;

        // Activated while maximised: restored.
        QMdiSubWindow *other = mdi->addSubWindow(new QWidget);
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        mdi->setActiveSubWindow(other);
        frameOf(w)->showMaximized();
        mdi->setActiveSubWindow(other);
        mdi->setActiveSubWindow(frameOf(w));
        settle();
        if (frameOf(w)->isMaximized())
            out << u"stays maximised when activated"_s;
        other->close();
        // Both frames are closed so the close-by-each-way checks start from an empty workspace.
        frameOf(w)->close();
        settle();

        const std::pair<QString, std::function<void(QWidget *)>> ways[] = {
            {u"OK"_s, [](QWidget *x) { dynamic_cast<EditorWindow *>(x)->cmdOk_Click(); }},
            {u"Cancel"_s, [](QWidget *x) { dynamic_cast<EditorWindow *>(x)->cmdCancel_Click(); }},
            {u"Escape"_s, [](QWidget *x) { escape(x); }},
            {u"close box"_s, [](QWidget *x) { frameOf(x)->close(); }},
        };
        for (const auto &[way, leave] : ways) {
            w = open(entry.window, number);
            if (!w)
                return out << u"does not open again"_s;
            // The count of Save recomputes before leaving, compared afterwards to see whether
            // leaving triggered one.
            const int recomputed = host.updateFileSaveOptCalls;
            leave(w);
            settle();
            // Any frame still in the workspace is a breach, even when the window inside it is
            // gone.
            const bool frameLeft = !mdi->subWindowList().isEmpty();
            // Leftover frames are closed so the next way of leaving starts from an empty
            // workspace. The Save and unsaved checks are skipped for a way that did not close the
            // window.
            if (w || frameLeft) {
                out << way + (w ? u" leaves it open"_s : u" leaves its frame"_s);
                for (QMdiSubWindow *f : mdi->subWindowList())
                    f->close();
                settle();
                continue;
            }
            if (host.updateFileSaveOptCalls == recomputed)
                out << way + u" does not have Save recomputed"_s;
            if (ctx().state.UnsavedChanges)
                out << way + u" marks the configuration changed"_s;
        }
        return out;
    }

    QWidget main;
    QMdiArea *mdi = nullptr;
    std::unique_ptr<ChildWindows> children;
};

TEST_F(EditorContract, EveryRegisteredWindowKeepsIt)
{
    ASSERT_FALSE(registry.editors().isEmpty());
    EXPECT_EQ(registry.refusals(), QStringList());
    QSet<QString> helpPages;
    for (const EditorEntry &entry : registry.editors()) {
        // An entry with numbered N is checked for window numbers 1 to N; an entry with 0 is
        // checked once, as number 0.
        for (int n = entry.numbered > 0 ? 1 : 0; n <= entry.numbered; ++n) {
            SCOPED_TRACE((entry.window + u' ' + QString::number(n)).toStdString());
            EXPECT_EQ(breaches(entry, n), QStringList());
        }
        // Help pages must be distinct across entries.
        EXPECT_FALSE(helpPages.contains(entry.helpPage)) << entry.helpPage.toStdString();
        helpPages << entry.helpPage;
    }
}

TEST_F(EditorContract, AWindowThatBreaksItIsCaught)
{
    // Its registration is complete (the registry refuses any other); the
    // window itself breaks the contract.
    ASSERT_TRUE(registry.addEditor({
        .window = u"frmCareless"_s,
        .menu = {u"mnuCareless"_s, u"&Careless"_s, {}, {}},
        .switchBoardEntry = u"Careless"_s,
        .helpPage = u"careless"_s,
        .factory = [](AppContext &context, QWidget *parent, int) -> QWidget * {
            return new CarelessWindow(context, parent);
        },
    }));
    // OK, Cancel and Escape leave CarelessWindow open, so only the close box reaches the Save and
    // unsaved checks, giving its two breaches last.
    EXPECT_EQ(
        breaches(*registry.editor(u"frmCareless"_s), 0),
        (QStringList{u"holds changes when opened"_s, u"stays maximised when activated"_s, u"OK leaves it open"_s,
                     u"Cancel leaves it open"_s, u"Escape leaves it open"_s,
                     u"close box does not have Save recomputed"_s, u"close box marks the configuration changed"_s}));
}
