#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// The differences between two programmings, one line each, with what was
// compared; they can be copied or saved as a text file.
class frmDifferences : public QDialog {
    Q_OBJECT
public:
    frmDifferences(const QString &title, const QString &summary, const QStringList &lines, QWidget *parent = nullptr);

    void cmdCopy_Click();
    void cmdSave_Click();
    QString text() const;

private:
    QString m_summary;
    QStringList m_lines;
};
