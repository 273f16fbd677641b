// The connection check's window over a scripted check.
#include "shell/frmConnectionCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {
using Result = ConnectionFinding::Result;

// One Ok finding without an action and one Problem with an action, enough to check the list text,
// the status count and the copied text.
const QList<ConnectionFinding> kFindings{
    {"device", "Device", Result::Ok, "/dev/ttyUSB0 exists.", ""},
    {"busy", "Port in use", Result::Problem, "/dev/ttyUSB0 is in use by minicom (pid 77).",
     "Close that program (or end it: kill 77), then check again."},
};

// A missing label yields a text that names it, so a failed comparison shows which label is absent
// instead of dereferencing null.
QString label(QWidget &w, const QString &name)
{
    auto *l = w.findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}
} // namespace

TEST(ConnectionCheckWindow, ChecksOnShowListsFindingsCopiesThemAndEscapeCloses)
{
    // Counts how often the window runs its check.
    int runs = 0;
    frmConnectionCheck window([&runs] {
        ++runs;
        return kFindings;
    });
    window.show();
    // Showing the window starts one check; after processing events it has run once.
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    auto *list = window.findChild<QTextBrowser *>(QStringLiteral("txtFindings"));
    ASSERT_NE(list, nullptr);
    // Drops the placeholder characters rich text puts for embedded objects and folds whitespace,
    // so only the words are compared.
    EXPECT_EQ(list->toPlainText().remove(QChar::ObjectReplacementCharacter).simplified(),
              QStringLiteral("Device /dev/ttyUSB0 exists. Port in use /dev/ttyUSB0 is in use by minicom (pid 77). "
                             "What to do: Close that program (or end it: kill 77), then check again."));
    EXPECT_EQ(label(window, QStringLiteral("lblStatus")),
              QStringLiteral("1 problem(s) and 0 warning(s) found; each says what to do."));

    // Checking again replaces the findings rather than adding to them.
    const QString first = list->toPlainText();
    // The click runs the check at once: the count is 2 with no event processing in between.
    window.findChild<QPushButton *>(QStringLiteral("cmdCheck"))->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list->toPlainText(), first);

    window.findChild<QPushButton *>(QStringLiteral("cmdCopy"))->click();
    // Each finding is copied as its result in brackets, its title and text, with its action on an
    // indented line; the Ok finding has no action line.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("[ok] Device: /dev/ttyUSB0 exists.\n"
                             "[problem] Port in use: /dev/ttyUSB0 is in use by minicom (pid 77).\n"
                             "  What to do: Close that program (or end it: kill 77), then check again.\n"));

    // Escape hides the window.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}
