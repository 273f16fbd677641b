#include "shell/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The buttons of a question with buttons of its own answer as their callers
// read them: a print job refused offers another printer (Yes), PDF files (No)
// or nothing (Cancel, also Escape).
TEST(MessageBoxPrompterTest, AnotherPrinterPdfOrCancel)
{
    const struct {
        QString press; // a button's text, or "" for Escape
        Prompter::Answer answer;
    } cases[] = {
        {u"Other &Printer..."_s, Prompter::AnswerYes},
        {u"Save as P&DF"_s, Prompter::AnswerNo},
        {u"Cancel"_s, Prompter::AnswerCancel},
        {QString(), Prompter::AnswerCancel},
    };
    MessageBoxPrompter prompter;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.press.isEmpty() ? "Escape" : c.press.toStdString());
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *button : box->buttons())
                shown << button->text();
            if (c.press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *button : box->buttons())
                if (button->text() == c.press)
                    button->click();
        });
        EXPECT_EQ(prompter.ask(u"The job was refused."_s, u"Print"_s, Prompter::OtherPrinterPdf, Prompter::Exclamation),
                  c.answer);
        EXPECT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown.contains(u"Other &Printer..."_s) && shown.contains(u"Save as P&DF"_s));
    }
}
