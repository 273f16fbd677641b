/*
 * A modal dialog that shows a summary and a list of difference lines, and copies or saves them as
 * one text. text() builds that text for both the clipboard and the saved file.
 */
#include "shell/frmDifferences.h"

#include "ui/WindowUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmDifferences::frmDifferences(const QString &title, const QString &summary, const QStringList &lines, QWidget *parent)
    : QDialog(parent), m_summary(summary), m_lines(lines)
{
    setObjectName(u"frmDifferences"_s);
    setWindowTitle(title);
    setModal(true);

    auto *label = new QLabel(summary, this);
    label->setObjectName(u"lblSummary"_s);
    label->setWordWrap(true);
    auto *list = new QPlainTextEdit(this);
    list->setObjectName(u"txtDifferences"_s);
    list->setAccessibleName(u"Differences"_s);
    list->setReadOnly(true);
    // Without wrapping each difference keeps one visible line; long ones scroll sideways.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(lines.join(u'\n'));
    list->setMinimumSize(twips(7500), twips(3000));

    auto *copy = commandButton(u"&Copy"_s, u"cmdCopy"_s, this);
    auto *save = commandButton(u"&Save As..."_s, u"cmdSave"_s, this);
    auto *close = commandButton(u"Close"_s, u"cmdClose"_s, this);
    // With no lines, Copy and Save are disabled.
    copy->setEnabled(!lines.isEmpty());
    save->setEnabled(!lines.isEmpty());
    connect(copy, &QPushButton::clicked, this, &frmDifferences::cmdCopy_Click);
    connect(save, &QPushButton::clicked, this, &frmDifferences::cmdSave_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(sizeHint());
    CenterScreen(this);
}

QString frmDifferences::text() const
{
    // Summary, a blank line, the lines and a final newline: summary "S" with lines "a" and "b"
    // gives "S\n\na\nb\n".
    return m_summary + u"\n\n"_s + m_lines.join(u'\n') + u'\n';
}

void frmDifferences::cmdCopy_Click()
{
    QApplication::clipboard()->setText(text());
}

void frmDifferences::cmdSave_Click()
{
    const QString path =
        QFileDialog::getSaveFileName(this, u"Save Differences"_s, u"differences.txt"_s, u"Text Files (*.txt)"_s);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // Written whole or not at all: an earlier file of that name stays as it was
    // when the write fails.
    QSaveFile file(path);
    // A failure in open, write or commit gives the same warning with the file's error string. Text
    // mode writes each newline as the platform's line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text().toUtf8()) < 0 || !file.commit())
        QMessageBox::warning(this, windowTitle(), path + u" could not be written: "_s + file.errorString());
}
