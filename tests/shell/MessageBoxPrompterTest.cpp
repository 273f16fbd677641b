// The message box's buttons for a file another program changed, and the
// answer each gives.
#include "shell/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
struct ButtonCase {
    const char *name;
    const char *button; // its text; "" presses Escape
    Prompter::Answer answer;
};
class ChangedFileBox : public ::testing::TestWithParam<ButtonCase> {};
} // namespace

TEST_P(ChangedFileBox, EachButtonGivesItsAnswer)
{
    const QString wanted = QString::fromUtf8(GetParam().button);
    QStringList shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            shown << button->text();
        if (wanted.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons())
            if (button->text() == wanted)
                button->click();
    });
    MessageBoxPrompter prompter;
    EXPECT_EQ(prompter.ask(QStringLiteral("site.mdb was changed"), QStringLiteral("Title"),
                           Prompter::SaveOverSaveAsReopen, Prompter::Exclamation),
              GetParam().answer);
    // The three choices and the platform's Cancel.
    EXPECT_EQ(shown.size(), 4) << shown.join(u'|').toStdString();
    for (const char *choice : {"&Save Over It", "Save &As...", "&Reopen"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(choice))) << choice;
}

INSTANTIATE_TEST_SUITE_P(Buttons, ChangedFileBox,
                         ::testing::Values(ButtonCase{"SaveOverIt", "&Save Over It", Prompter::AnswerSaveOver},
                                           ButtonCase{"SaveAs", "Save &As...", Prompter::AnswerSaveAs},
                                           ButtonCase{"Reopen", "&Reopen", Prompter::AnswerReopen},
                                           ButtonCase{"Escape", "", Prompter::AnswerCancel}),
                         [](const auto &info) { return std::string(info.param.name); });
