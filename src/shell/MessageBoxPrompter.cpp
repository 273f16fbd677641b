/*
 * Shows a modal message box for a Prompter question and turns the user's choice into an Answer.
 * Standard button sets are mapped from the result of exec. The four custom sets keep pointers to
 * the buttons they add and compare clickedButton against them, because custom buttons do not yield
 * a standard result code.
 */
#include "shell/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

Prompter::Answer MessageBoxPrompter::ask(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    // The box lives on the stack: exec blocks until the box is closed, and the box is destroyed
    // when this method returns.
    QMessageBox box(m_parent);
    box.setWindowTitle(title);
    // Messages are written with CR LF (a few with LF CR); a label wants plain LF.
    QString shown = text;
    // "a\r\nb" and "a\n\rb" both become "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n\r"), QLatin1String("\n"));
    box.setText(shown);
    switch (icon) {
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case NoIcon: box.setIcon(QMessageBox::NoIcon); break;
    }
    // These stay null unless their own button set is chosen, and each return below compares only
    // against its own set's pointers.
    QAbstractButton *discard = nullptr;
    QAbstractButton *saveOver = nullptr, *saveAs = nullptr, *reopen = nullptr;
    QPushButton *otherPrinter = nullptr;
    QAbstractButton *pdf = nullptr;
    QAbstractButton *readOnly = nullptr, *takeOver = nullptr;
    switch (buttons) {
    case Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case RecoverDiscard: {
        QPushButton *recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
        discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
        box.setDefaultButton(recover);
        // Closing the box keeps the work: only the Discard button deletes it.
        box.setEscapeButton(recover);
        break;
    }
    case SaveOverSaveAsReopen: {
        saveOver = box.addButton(QStringLiteral("&Save Over It"), QMessageBox::DestructiveRole);
        saveAs = box.addButton(QStringLiteral("Save &As..."), QMessageBox::AcceptRole);
        reopen = box.addButton(QStringLiteral("&Reopen"), QMessageBox::ResetRole);
        // Neither side's work is lost unless a button says so.
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        break;
    }
    case OtherPrinterPdf:
        otherPrinter = box.addButton(QStringLiteral("Other &Printer..."), QMessageBox::AcceptRole);
        pdf = box.addButton(QStringLiteral("Save as P&DF"), QMessageBox::AcceptRole);
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        box.setDefaultButton(otherPrinter);
        break;
    case ReadOnlyTakeOver:
        readOnly = box.addButton(QStringLiteral("Open &Read-Only"), QMessageBox::AcceptRole);
        takeOver = box.addButton(QStringLiteral("&Take Over"), QMessageBox::DestructiveRole);
        // Taking a site from a colleague is never the default.
        box.setDefaultButton(static_cast<QPushButton *>(readOnly));
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
        break;
    }
    const int result = box.exec();
    if (buttons == RecoverDiscard)
        return discard && box.clickedButton() == discard ? AnswerNo : AnswerYes;
    if (buttons == SaveOverSaveAsReopen) {
        const QAbstractButton *clicked = box.clickedButton();
        // Any other button, Cancel included, gives AnswerCancel.
        return clicked == saveOver ? AnswerSaveOver
               : clicked == saveAs ? AnswerSaveAs
               : clicked == reopen ? AnswerReopen
                                   : AnswerCancel;
    }
    if (buttons == OtherPrinterPdf)
        return box.clickedButton() == otherPrinter ? AnswerYes : box.clickedButton() == pdf ? AnswerNo : AnswerCancel;
    if (buttons == ReadOnlyTakeOver)
        return box.clickedButton() == readOnly ? AnswerYes : box.clickedButton() == takeOver ? AnswerNo : AnswerCancel;
    // Standard sets map directly. Any other result gives AnswerNo for YesNo and AnswerCancel for
    // the other sets.
    switch (result) {
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Ok: return AnswerOk;
    default: return buttons == YesNo ? AnswerNo : AnswerCancel;
    }
}
