#include "AreaWindowFixture.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

#include <functional>

using namespace Qt::StringLiterals;

class AreaWindowInWorkspace : public AreaWindowFixture {
protected:
    // Opens the registered window in a sub-window frame of area, active, as
    // the main window does; the frame is closed with the window.
    QPointer<QMdiSubWindow> openInFrame(QMdiArea &area, const QString &window)
    {
        QWidget *w = registry.create(window, ctx(), &area);
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> frame = area.addSubWindow(w);
        frame->show();
        area.setActiveSubWindow(frame);
        return frame;
    }
};

// Inside the main window's workspace a window sits in a sub-window frame; its
// buttons and Escape must close the frame too, not leave it behind empty.
TEST_F(AreaWindowInWorkspace, OkCancelAndEscapeCloseTheFrame)
{
    const struct {
        QString window, button;
    } cases[] = {
        {u"frmPage"_s, u"cmdOK"_s},         {u"frmPage"_s, u"cmdCancel"_s}, {u"frmPage"_s, {}},
        {u"frmBgm"_s, u"cmdOK"_s},          {u"frmBgm"_s, u"cmdCancel"_s},  {u"frmBgm"_s, {}},
        {u"frmClassService"_s, u"cmdOk"_s}, {u"frmClassService"_s, {}},
    };
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    for (const auto &c : cases) {
        SCOPED_TRACE((c.window + u" "_s + (c.button.isEmpty() ? u"Escape"_s : c.button)).toStdString());
        QPointer<QMdiSubWindow> frame = openInFrame(area, c.window);
        ASSERT_TRUE(frame);
        QWidget *w = frame->widget();
        QPointer<QWidget> window = w;
        if (c.button.isEmpty()) {
            for (QWidget *child : w->findChildren<QWidget *>())
                if (child->isEnabled() && child->isVisible() && child->focusPolicy() != Qt::NoFocus) {
                    child->setFocus();
                    break;
                }
            ASSERT_TRUE(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            click(w, c.button);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

// Escape in an open drop-down list closes the list only: the window stays
// open with what it holds, and nothing is stored or marked. The next Escape
// leaves the window.
TEST_F(AreaWindowInWorkspace, EscapeInAnOpenDropDownClosesTheListOnly)
{
    const struct {
        QString window, list;
        int tab; // of the window's tab control "sss", -1 for none
    } cases[] = {{u"frmClassService"_s, u"cboServGroup0"_s, -1}, {u"frmClock"_s, u"cbClockA"_s, 1}};
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        ASSERT_TRUE(db->exec(u"UPDATE ClassService SET Service = 0"_s));
        ctx().state.UnsavedChanges = false;
        const int closings = host.updateFileSaveOptCalls;
        QPointer<QMdiSubWindow> frame = openInFrame(area, c.window);
        ASSERT_TRUE(frame);
        QWidget *w = frame->widget();
        QPointer<QWidget> window = w;
        if (c.tab >= 0)
            control<QTabWidget>(w, u"sss"_s)->setCurrentIndex(c.tab);
        auto *box = control<QComboBox>(w, c.list);
        ASSERT_TRUE(box);
        box->setFocus();
        box->showPopup();
        ASSERT_TRUE(QApplication::activePopupWidget());
        ASSERT_TRUE(QApplication::focusWidget()); // the open list

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(host.updateFileSaveOptCalls, closings);
        EXPECT_FALSE(ctx().state.UnsavedChanges);
        EXPECT_EQ(db->scalar(u"SELECT count(*) FROM ClassService WHERE Service <> 0"_s).value_or(-1).toInt(), 0);

        box->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(host.updateFileSaveOptCalls, closings + 1);
    }
}
