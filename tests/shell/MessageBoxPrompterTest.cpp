// The message boxes whose buttons are the tool's own, and the answer each
// button gives its caller.
#include "shell/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
struct ButtonCase {
    const char *name;
    Prompter::Buttons buttons;
    const char *press; // a button's text; "" presses Escape
    Prompter::Answer answer;
    QStringList shown; // the buttons the box must show
};
class OwnButtons : public ::testing::TestWithParam<ButtonCase> {};

const QStringList kChangedFile{u"&Save Over It"_s, u"Save &As..."_s, u"&Reopen"_s, u"Cancel"_s};
const QStringList kRefusedJob{u"Other &Printer..."_s, u"Save as P&DF"_s, u"Cancel"_s};
const QStringList kCheckedOut{u"Open &Read-Only"_s, u"&Take Over"_s, u"Cancel"_s};
} // namespace

TEST_P(OwnButtons, EachButtonGivesItsAnswer)
{
    const ButtonCase &c = GetParam();
    const QString press = QString::fromUtf8(c.press);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            shown << button->text();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == press)
                button->click();
    });
    MessageBoxPrompter prompter;
    EXPECT_EQ(prompter.ask(u"The question"_s, u"Title"_s, c.buttons, Prompter::Exclamation), c.answer);
    shown.sort();
    QStringList expected = c.shown;
    expected.sort();
    EXPECT_EQ(shown, expected) << shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OwnButtons,
    ::testing::Values(
        // A file another program changed since the tool read it.
        ButtonCase{"SaveOverIt", Prompter::SaveOverSaveAsReopen, "&Save Over It", Prompter::AnswerSaveOver,
                   kChangedFile},
        ButtonCase{"SaveAs", Prompter::SaveOverSaveAsReopen, "Save &As...", Prompter::AnswerSaveAs, kChangedFile},
        ButtonCase{"Reopen", Prompter::SaveOverSaveAsReopen, "&Reopen", Prompter::AnswerReopen, kChangedFile},
        ButtonCase{"ChangedFileEscape", Prompter::SaveOverSaveAsReopen, "", Prompter::AnswerCancel, kChangedFile},
        // A print job refused: another printer (Yes), PDF files (No) or nothing.
        ButtonCase{"OtherPrinter", Prompter::OtherPrinterPdf, "Other &Printer...", Prompter::AnswerYes, kRefusedJob},
        ButtonCase{"Pdf", Prompter::OtherPrinterPdf, "Save as P&DF", Prompter::AnswerNo, kRefusedJob},
        ButtonCase{"RefusedJobCancel", Prompter::OtherPrinterPdf, "Cancel", Prompter::AnswerCancel, kRefusedJob},
        ButtonCase{"RefusedJobEscape", Prompter::OtherPrinterPdf, "", Prompter::AnswerCancel, kRefusedJob},
        // A site another technician has checked out: read-only (Yes), take it over (No) or nothing.
        ButtonCase{"ReadOnly", Prompter::ReadOnlyTakeOver, "Open &Read-Only", Prompter::AnswerYes, kCheckedOut},
        ButtonCase{"TakeOver", Prompter::ReadOnlyTakeOver, "&Take Over", Prompter::AnswerNo, kCheckedOut},
        ButtonCase{"CheckedOutEscape", Prompter::ReadOnlyTakeOver, "", Prompter::AnswerCancel, kCheckedOut}),
    [](const auto &info) { return std::string(info.param.name); });
