/*
 * Turns filters written as "Description|pattern" pairs into Qt's filter strings and wraps the Open
 * and Save As dialogs of QFileDialog. An empty file name, which a cancelled dialog returns,
 * becomes nullopt.
 */
#include "shell/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace FileDialogs {
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken two at a time, and an odd part left at the end is dropped:
    // "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (!description.contains(QLatin1Char('(')))
            description += QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                           QLatin1Char(')');
        out << description;
    }
    // A filter with no complete pair is passed on unchanged.
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

std::optional<QString> chooseOpenFile(QWidget *parent, const QString &filter, const QString &title)
{
    const QString file = QFileDialog::getOpenFileName(parent, title.isEmpty() ? QStringLiteral("Open") : title,
                                                      QString(), qtFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> chooseSaveFile(QWidget *parent, const QString &filter, const QString &proposed,
                                      const QString &title)
{
    const QString file =
        QFileDialog::getSaveFileName(parent, title.isEmpty() ? QStringLiteral("Save As") : title, proposed,
                                     qtFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}
} // namespace FileDialogs
