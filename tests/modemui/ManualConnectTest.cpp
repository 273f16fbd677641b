/*
 * Drives the manual-connect window and the differences window as a user would, through their named
 * child controls. frmManConnect takes two callbacks: one run on Connect that returns a result
 * code, and one run on Cancel or Escape. The tests check which controls are visible while the
 * connect callback runs and that the window is hidden afterwards. frmDifferences shows difference
 * lines and copies them with a summary to the clipboard.
 */
#include "WindowControls.h"

#include "modemui/connect/frmManConnect.h"
#include "shell/frmDifferences.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class ManualConnectWindow : public ::testing::Test, public WindowControls {};

TEST_F(ManualConnectWindow, ConnectShowsTheStatusLineWhileTheLineIsTakenThenCloses)
{
    struct Case {
        int code;
        const char *statusAfter;
    };
    // A success code and -4 both end with the window accepted and hidden; only the status text
    // left in Label2 differs.
    for (const Case c : {Case{0, "Status: Connecting..."}, Case{-4, "Status : Releasing..."}}) {
        bool instructionsHidden = false, cancelHidden = false;
        frmManConnect *w = nullptr;
        // w is assigned before the callback runs, and the lambda reads it by reference to inspect
        // the controls while the connect is in progress.
        w = new frmManConnect({[&] {
                                   instructionsHidden = !control<QLabel>(w, u"Label1_1"_s)->isVisible() &&
                                                        control<QLabel>(w, u"Label2"_s)->isVisible();
                                   cancelHidden = !control<QPushButton>(w, u"cmdCancel"_s)->isVisible();
                                   return c.code;
                               },
                               [] { ADD_FAILURE() << "Cancel was not pressed"; }});
        w->show();
        EXPECT_EQ(control<QLabel>(w, u"Label1_2"_s)->text(),
                  u"2 - Press \"Connect\" and hang up the phone as soon as            remote modem answers."_s);
        EXPECT_FALSE(control<QLabel>(w, u"Label2"_s)->isVisible());
        control<QPushButton>(w, u"cmdConnect"_s)->click();
        EXPECT_TRUE(instructionsHidden) << c.code;
        EXPECT_TRUE(cancelHidden) << c.code;
        EXPECT_EQ(control<QLabel>(w, u"Label2"_s)->text(), QString::fromLatin1(c.statusAfter));
        EXPECT_FALSE(w->isVisible()) << c.code;
        EXPECT_EQ(w->result(), QDialog::Accepted);
        delete w;
    }
}

TEST_F(ManualConnectWindow, CancelAndEscapeReleaseTheModemAndClose)
{
    for (const bool escape : {false, true}) {
        int released = 0;
        // The connect callback is unused here; the Cancel button and the Escape key each run the
        // release callback exactly once and hide the window.
        frmManConnect w({[] { return 0; }, [&] { ++released; }});
        w.show();
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            control<QPushButton>(&w, u"cmdCancel"_s)->click();
        EXPECT_EQ(released, 1) << escape;
        EXPECT_FALSE(w.isVisible()) << escape;
    }
}

TEST(DifferencesWindow, ListsTheLinesAndCopiesThemWithTheSummary)
{
    frmDifferences w(u"Compare with File"_s, u"2 difference(s)"_s,
                     {u"Station 12: caller ID \"Room 12\" → \"Rm 12\""_s, u"Boards: 1 expansion board → 3"_s});
    EXPECT_EQ(WindowControls::control<QPlainTextEdit>(&w, u"txtDifferences"_s)->toPlainText(),
              u"Station 12: caller ID \"Room 12\" → \"Rm 12\"\nBoards: 1 expansion board → 3"_s);
    WindowControls::control<QPushButton>(&w, u"cmdCopy"_s)->click();
    // The copied text is the summary, a blank line, then each line followed by a newline.
    EXPECT_EQ(QApplication::clipboard()->text(),
              u"2 difference(s)\n\nStation 12: caller ID \"Room 12\" → \"Rm 12\"\nBoards: 1 expansion board → 3\n"_s);
    frmDifferences none(u"Compare with File"_s, u"alike"_s, {});
    // With no lines to list, Copy is disabled.
    EXPECT_FALSE(WindowControls::control<QPushButton>(&none, u"cmdCopy"_s)->isEnabled());
}
