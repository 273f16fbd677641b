/*
 * Checks the switchboard window against a plain 600 x 400 main window. The fixture writes a place
 * in twips to the settings file and clears the in-memory settings, and only then builds the board,
 * so what the board shows is what it read from the file. The tests cover how a saved place is
 * raised to minimums and given the fixed width, and the fallback to the main window's corner when
 * the place is off screen. They also cover how a resize snaps back with the list showing whole
 * rows, and which catalogue entries the list offers in what order.
 */
#include "TempAppFolder.h"

#include "core/SettingsFile.h"
#include "editors/EditorsRegistration.h"
#include "shell/frmSwitchBoard.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowUtil.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
// The switchboard over a plain main window 600 x 400 pixels at (50, 60), with
// the given place saved in the settings file (twips).
class SwitchBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fills the registry with the editor windows; the list test compares the board's entries
        // with this same catalogue.
        registerEditorWindows(registry);
        main.resize(600, 400);
        main.move(50, 60);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    void open(int top, int left, int width, int height)
    {
        SettingsValues &s = app.context().state.settings;
        s.SwitchBoardTop = qint16(top);
        s.SwitchBoardLeft = qint16(left);
        s.SwitchBoardWidth = qint16(width);
        s.SwitchBoardHeight = qint16(height);
        // Saves the four values to the settings file. Resetting them on the next line means any
        // value seen after the board opens was read back or written by the board, not left over
        // from here.
        modProject::PutSwitchBoardVal(app.context());
        s = SettingsValues{};
        // Each call replaces the previous board, so one test can open several places in turn.
        board = std::make_unique<frmSwitchBoard>(app.context(), registry, main);
        board->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(board.get()));
    }
    QListWidget *list() const { return board->findChild<QListWidget *>(QStringLiteral("lstMenu")); }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->item(i)->text();
        return out;
    }

    TempAppFolder app;
    WindowRegistry registry;
    QWidget main;
    std::unique_ptr<frmSwitchBoard> board;
};
} // namespace

TEST_F(SwitchBoard, SavedPlaceIsRaisedToTheSmallestAllowedAndTheWidthIsFixed)
{
    const struct {
        int top, left, width, height;
        // Left, top, width and height, in the order QRect takes them. In the third case, top 300
        // is raised to 500 while left 700 is kept.
        QRect expected; // twips
    } cases[] = {{0, 0, 0, 0, {500, 500, 2670, 2500}},
                 {1200, 900, 4000, 3300, {900, 1200, 2670, 3300}},
                 {300, 700, 1000, 2000, {700, 500, 2670, 2500}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << ' ' << c.left << ' ' << c.width << ' ' << c.height);
        open(c.top, c.left, c.width, c.height);
        const QRect e = c.expected;
        EXPECT_EQ(board->pos(), QPoint(twips(e.x()), twips(e.y())));
        EXPECT_EQ(board->size(), QSize(twips(e.width()), twips(e.height())));
        const SettingsValues &s = app.context().state.settings;
        // The board writes the raised place back into the settings, which were reset to defaults
        // before it opened.
        EXPECT_EQ(QRect(s.SwitchBoardLeft, s.SwitchBoardTop, s.SwitchBoardWidth, s.SwitchBoardHeight), e);
    }
}

TEST_F(SwitchBoard, OffScreenPlaceGoesToTheMainWindowsCornerAndKeepsTheSavedValues)
{
    open(500, 11000, 2670, 2500); // 11000 + 2670 twips is wider than the 800-pixel screen
    EXPECT_EQ(board->size(), QSize(twips(2670), twips(2500)));
    const QRect m = main.frameGeometry();
    // The expected corner is the main window's right edge less the board's width and 100 twips,
    // and its bottom edge less the board's height and 600 twips.
    EXPECT_EQ(board->pos(), QPoint(m.width() - board->width() + m.left() - twips(100),
                                   m.height() - board->height() + m.top() - twips(600)));
    // The off-screen left stays in the settings rather than being replaced by the corner actually
    // used.
    EXPECT_EQ(app.context().state.settings.SwitchBoardLeft, 11000);
    EXPECT_EQ(app.context().state.settings.SwitchBoardWidth, 2670);
}

TEST_F(SwitchBoard, ResizingSnapsBackAndTheListShowsWholeEntriesOnly)
{
    open(500, 500, 2670, 2500);
    for (const QSize &asked : {QSize(400, 100), QSize(100, 300), QSize(178, 211)}) {
        board->resize(asked);
        // Lets the resize be delivered and the layout run before any size is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(board->width(), twips(2670));
        // The height never drops below 2500 twips but follows a taller request.
        EXPECT_EQ(board->height(), std::max(asked.height(), twips(2500)));
        const int inner = list()->height() - 2 * list()->frameWidth();
        const int row = list()->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        // The inside of the list, without its frame, holds a whole number of rows.
        EXPECT_EQ(inner % row, 0) << "list " << list()->height() << ", row " << row;
        EXPECT_LE(list()->height(), board->height() - twips(1000));
        // With the line before, the list is the tallest whole-row height that fits in the board
        // less 1000 twips, since one more row would exceed it.
        EXPECT_GT(list()->height() + row, board->height() - twips(1000));
    }
}

TEST_F(SwitchBoard, ListsTheCataloguesWindowsThatAreOfferedInItsOrder)
{
    // The entries of the catalogue in switchboard order, each number of a
    // numbered window, those the state offers.
    const auto offered = [this] {
        QList<const EditorEntry *> ordered;
        for (const EditorEntry &e : registry.editors())
            ordered << &e;
        // Stable, so windows that share a switchboard order keep the catalogue's order.
        std::stable_sort(ordered.begin(), ordered.end(), [](const EditorEntry *a, const EditorEntry *b) {
            return a->switchBoardOrder < b->switchBoardOrder;
        });
        QStringList out;
        for (const EditorEntry *e : ordered) {
            if (!e->isAvailable(app.context().state))
                continue;
            // A window numbered 0 gives its text as it stands; one numbered n gives n entries,
            // with the number filled in by arg.
            if (e->numbered == 0)
                out << e->switchBoardEntry;
            for (int n = 1; n <= e->numbered; ++n)
                out << e->switchBoardEntry.arg(n);
        }
        return out;
    };
    // Nothing was refused at registration, so every editor takes part in the comparison.
    ASSERT_EQ(registry.refusals(), QStringList());
    open(0, 0, 0, 0);
    EXPECT_EQ(entries(), offered());
    EXPECT_FALSE(entries().contains(QStringLiteral("Clock")));
    app.context().state.ClockBoard = true;
    // Turning on ClockBoard changes the list only after reload, which rebuilds it and selects the
    // first row.
    board->reload();
    EXPECT_EQ(entries(), offered());
    EXPECT_TRUE(entries().contains(QStringLiteral("Clock")));
    EXPECT_EQ(list()->currentRow(), 0);
}
