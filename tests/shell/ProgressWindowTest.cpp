#include "core/ProgressSink.h"
#include "shell/frmMsgWait.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

// The time left reaches the progress window from the link thread's queued
// sink, under the bar, and stays out of the single-line modem layouts.
TEST(ProgressWindow, ShowsTheTimeLeftUnderTheBarOnlyWhileThereIsAnEstimate)
{
    frmMsgWait window(QStringLiteral("Linnet"));
    QueuedProgressSink queued(window, &window);
    window.show();
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblTimeLeft"));
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isVisible()) << "no estimate before the transfer is under way";

    queued.WhatToDisplay(QStringLiteral("Sending Data:"), QStringLiteral("CLID"), 40);
    queued.ShowTimeLeft(12);
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("About 12 s left"));
    // The step's own lines are untouched.
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lbmsg2"))->text(), QStringLiteral("CLID"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblPercent"))->text(), QStringLiteral("40 %"));

    queued.ShowTimeLeft(-1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(label->isVisible());

    window.SetModemComm();
    window.ShowTimeLeft(30);
    EXPECT_FALSE(label->isVisible()) << "the modem layout has no bar to stand under";
}
