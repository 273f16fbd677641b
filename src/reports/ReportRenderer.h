#pragma once

#include "reports/ReportContent.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QFont;
class QTextDocument;

// Lays a report out on pages: the rows in one table whose heading row repeats
// on every page (a group starts with a line of its caption and value, repeated
// at the top of a page that continues the group: ReportGroupCaptions), and on each page a header
// (the title and the database line, wrapped where it is wider than the page)
// and a footer (the print date and time, "Page n of m").
class ReportRenderer {
public:
    struct PageTexts {
        QString database;  // ReportFormula::text
        QDateTime printed; // shown in the footer
    };

    ReportRenderer(const ReportContent &content, PageTexts texts);
    ~ReportRenderer();

    // The body laid out for device (the screen when null) on pages of
    // pageSize (device pixels; one page without end when empty). It is laid
    // out once, when complete: a device or page size set afterwards lays the
    // whole table out again.
    std::unique_ptr<QTextDocument> body(QPaintDevice *device, const QSizeF &pageSize = {}) const;

    // Paints every page on device (which must not be painted yet); the number
    // of pages, or 0 when the device could not be painted (error says why).
    int render(QPagedPaintDevice &device, QString *error) const;
    // The same with a painter already active on device, for several reports
    // in one print job: newPageFirst starts a new page before the first.
    int render(QPainter &painter, QPagedPaintDevice &device, bool newPageFirst, QString *error) const;

    // The footer's texts of page n of m.
    QString footerLeft() const;
    static QString pageText(int page, int pages);

    // text in lines no wider than width (device pixels) on device.
    static QStringList wrapped(const QString &text, const QFont &font, QPaintDevice *device, double width);

private:
    const ReportContent &m_content;
    PageTexts m_texts;
};
