#pragma once

#include "reports/ReportContent.h"
#include "reports/ReportPrinting.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class QPagedPaintDevice;

// The site history's change report: the differences between two snapshots of
// a site, grouped by area, under a heading that names both snapshots (number,
// date and time, direction, the controller's revision). Laid out by the
// reports' renderer, so it prints as the other reports do: on any paged
// device (a printer, a preview's printer, a PDF writer), to the default
// printer, or to a PDF file.
class ChangeReport {
public:
    struct Side {
        qint64 number = 0;
        QDateTime taken;
        QString direction;
        QString revision;
    };

    ChangeReport(Side first, Side second, QList<QPair<QString, QString>> changes, QString site = {});

    // "Snapshot 3, 12/05/2024 10:00, Send, controller 3.10 → Snapshot 5, ...".
    QString heading() const;
    const ReportContent &content() const { return m_content; }

    // Paints every page on device (a QPrinter, a QPdfWriter; not painted
    // yet); the page count, 0 with the reason in error.
    int render(QPagedPaintDevice &device, const QDateTime &printed, QString *error) const;
    // To the destination's printer, or the PDF file "SiteChanges.pdf" in its
    // folder (written beside it and renamed once complete); output gets the
    // PDF file's path ("" for the printer).
    bool print(const PrintDestination &destination, const QDateTime &printed, QString *error,
               QString *output = nullptr) const;

    static QString sideText(const Side &side);
    static const QString kPdfName; // "SiteChanges.pdf"

private:
    Side m_first, m_second;
    QString m_site;
    ReportContent m_content;
};
