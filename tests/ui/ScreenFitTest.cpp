// Windows kept within the screen and the workspace: where a window goes, and
// a body that scrolls when the window cannot shrink enough.
#include "KeyboardFixture.h"

#include "shell/frmSwitchBoard.h"
#include "ui/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
struct WithinCase {
    const char *what;
    QRect wanted;
    QRect area;
    QRect expected;
};

class Within : public ::testing::TestWithParam<WithinCase> {};

TEST_P(Within, CutsAndMovesAsLittleAsItTakes)
{
    EXPECT_EQ(ScreenFit::within(GetParam().wanted, GetParam().area), GetParam().expected);
}

const QRect kSmall(0, 0, 683, 384);
INSTANTIATE_TEST_SUITE_P(
    Cases, Within,
    ::testing::Values(WithinCase{"inside stays", {10, 10, 100, 100}, kSmall, {10, 10, 100, 100}},
                      WithinCase{"past the right edge", {650, 10, 100, 100}, kSmall, {583, 10, 100, 100}},
                      WithinCase{"above and left of it", {-20, -5, 100, 100}, kSmall, {0, 0, 100, 100}},
                      // The main window saved on a larger screen, centred on this one.
                      WithinCase{"larger both ways", {-65, -108, 814, 600}, kSmall, kSmall},
                      WithinCase{"taller, keeps its column", {100, -50, 200, 500}, kSmall, {100, 0, 200, 384}},
                      // A panel along the top: the free area starts lower.
                      WithinCase{"below a panel", {0, 0, 300, 500}, {0, 30, 683, 354}, {0, 30, 300, 354}},
                      WithinCase{"second screen", {1300, 700, 300, 200}, {1366, 0, 683, 384}, {1366, 184, 300, 200}}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_').remove(u',');
        return name.toStdString();
    });

struct ClearCase {
    const char *what;
    QRect rect;
    QRect obstacle;
    QRect expected;
};

class ClearOf : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearOf, MovesTheShortestWayClearInsideTheArea)
{
    const QRect area(0, 0, 600, 400);
    EXPECT_EQ(ScreenFit::clearOf(GetParam().rect, GetParam().obstacle, area), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearOf,
    ::testing::Values(ClearCase{"apart", {0, 0, 100, 100}, {200, 0, 100, 100}, {0, 0, 100, 100}},
                      // The switchboard over the window's right edge: left by the overlap.
                      ClearCase{"overlap_on_the_right", {100, 50, 300, 200}, {380, 0, 180, 300}, {80, 50, 300, 200}},
                      // Against the left edge: right of it instead.
                      ClearCase{"no_room_on_the_left", {0, 0, 300, 200}, {0, 0, 100, 400}, {100, 0, 300, 200}},
                      // No move inside the area uncovers any of it: it stays.
                      ClearCase{"no_room_anywhere", {0, 0, 550, 300}, {250, 0, 100, 400}, {0, 0, 550, 300}}),
    [](const auto &info) { return std::string(info.param.what); });

// A window of many rows above a row of OK and Cancel.
struct TallWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<QWidget *> order;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;

    explicit TallWindow(bool gridLayout = false)
    {
        auto *rows = new QGridLayout;
        for (int i = 0; i < 20; ++i) {
            auto *edit = new QLineEdit(window.get());
            edit->setObjectName(u"txtRow"_s + QString::number(i));
            rows->addWidget(edit, i, 0);
            order << edit;
        }
        ok = new QPushButton(u"OK"_s, window.get());
        cancel = new QPushButton(u"Cancel"_s, window.get());
        order << ok << cancel;
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        if (gridLayout) {
            auto *layout = new QGridLayout(window.get());
            layout->addLayout(rows, 0, 0);
            layout->addLayout(buttons, 1, 0);
        } else {
            auto *layout = new QVBoxLayout(window.get());
            layout->addLayout(rows);
            layout->addLayout(buttons);
        }
    }

    QList<QWidget *> tabOrder() const
    {
        QList<QWidget *> out;
        for (QWidget *w = order.first()->nextInFocusChain(); w != order.first(); w = w->nextInFocusChain())
            if (order.contains(w))
                out << w;
        out.prepend(order.first());
        return out;
    }
};

bool inScrollArea(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    return false;
}
} // namespace

TEST(ScrollWhenLarger, TheBodyScrollsAndTheButtonsStayBelowInTheSameTabOrder)
{
    TallWindow tall;
    const QList<QWidget *> before = tall.tabOrder();
    const QSize room(300, 200);
    ASSERT_GT(tall.window->minimumSizeHint().height(), room.height());

    ASSERT_TRUE(ScreenFit::scrollWhenLarger(tall.window.get(), room));
    tall.window->resize(room);
    tall.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tall.window.get()));

    EXPECT_LE(tall.window->minimumSizeHint().height(), room.height());
    EXPECT_EQ(tall.window->size(), room);
    EXPECT_TRUE(inScrollArea(tall.order.first()));
    EXPECT_FALSE(inScrollArea(tall.ok));
    EXPECT_FALSE(inScrollArea(tall.cancel));
    for (const QWidget *w : std::as_const(tall.order))
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(tall.window->rect().contains(QRect(tall.ok->mapTo(tall.window.get(), QPoint()), tall.ok->size())));
    EXPECT_EQ(tall.tabOrder(), before);
    // Once only.
    EXPECT_TRUE(ScreenFit::scrollWhenLarger(tall.window.get(), room));
    EXPECT_EQ(tall.window->findChildren<QScrollArea *>().size(), 1);
}

TEST(ScrollWhenLarger, LeavesAWindowThatFitsAndScrollsAllOfAnOtherLayout)
{
    TallWindow fits;
    QLayout *layout = fits.window->layout();
    EXPECT_FALSE(ScreenFit::scrollWhenLarger(fits.window.get(), QSize(2000, 2000)));
    EXPECT_EQ(fits.window->layout(), layout);
    EXPECT_FALSE(inScrollArea(fits.order.first()));

    // Without a column of rows ending in buttons, everything scrolls.
    TallWindow grid(true);
    ASSERT_TRUE(ScreenFit::scrollWhenLarger(grid.window.get(), QSize(300, 200)));
    EXPECT_TRUE(inScrollArea(grid.ok));
}

// A window shown while the main window keeps windows on the screen: a dialog
// larger than the screen opens within it, with its buttons in view.
TEST(ScreenFitter, AWindowLargerThanTheScreenOpensWithinIt)
{
    ScreenFitter fitter;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *wide = new QLineEdit(&dialog);
    wide->setMinimumSize(screen.width() + 200, screen.height() + 100);
    layout->addWidget(wide);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u"OK"_s, &dialog);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    dialog.move(-50, -50);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()));
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size())));
    EXPECT_TRUE(inScrollArea(wide));
}

namespace {
// A dialog that places itself in its own show event, as some of the tool's
// do (centred over the main window): here partly off the screen.
class PlacesItself : public QDialog {
protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        move(-120, -80);
    }
};
} // namespace

TEST(ScreenFitter, AWindowThatPlacesItselfOffTheScreenIsBroughtBack)
{
    ScreenFitter fitter;
    PlacesItself dialog;
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(20);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dialog.frameGeometry()));
}

// The real main window with every programming window.
class Workspace : public KeyboardFixture {
protected:
    void SetUp() override
    {
        KeyboardFixture::SetUp();
        if (HasFatalFailure())
            return;
        menu->resize(800, 560);
        settle();
    }
    QMdiSubWindow *activeFrame() const { return menu->mdiArea()->activeSubWindow(); }
    QRect visible() const { return menu->mdiArea()->viewport()->rect(); }
};

// With the others open, each programming window opens again inside the
// visible workspace; one moved partly out of it can be scrolled to.
TEST_F(Workspace, EachWindowOpensInsideItWithTheOthersOpenAndItScrollsToOneOutside)
{
    menu->commands().QuickMenu(u"All"_s);
    settle();
    for (const EditorEntry *entry : catalogue()) {
        ASSERT_TRUE(openChild(*entry));
        activeFrame()->close();
        settle();
        ASSERT_TRUE(openChild(*entry));
        EXPECT_TRUE(visible().contains(activeFrame()->geometry())) << entry->window.toStdString();
    }
    QScrollBar *across = menu->mdiArea()->horizontalScrollBar();
    EXPECT_FALSE(across->isVisible());
    activeFrame()->move(visible().right() - 40, 0);
    settle();
    EXPECT_TRUE(across->isVisible());
}

// A window opened from the switchboard is not left under it.
TEST_F(Workspace, TheSwitchboardDoesNotCoverTheWindowItOpened)
{
    menu->showSwitchBoard();
    settle();
    frmSwitchBoard *board = menu->switchBoard();
    ASSERT_TRUE(board);
    // Over the workspace's top left corner, where a first window opens.
    board->move(menu->mdiArea()->viewport()->mapToGlobal(QPoint(10, 10)));
    settle();
    auto *list = board->findChild<QListWidget *>(u"lstMenu"_s);
    const QList<QListWidgetItem *> found = list->findItems(u"Custom Page Groups"_s, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());
    QTest::mouseClick(board->findChild<QPushButton *>(u"cmdOpen"_s), Qt::LeftButton);
    settle();
    QMdiSubWindow *frame = activeFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->widget()->objectName(), u"frmPage"_s);
    const QRect opened(frame->mapToGlobal(QPoint()), frame->size());
    EXPECT_FALSE(opened.intersects(board->frameGeometry()));
    EXPECT_TRUE(visible().contains(frame->geometry()));
}
