#pragma once

#include "reports/ReportContent.h"

#include <QString>

class QTextDocument;

// A group that goes on over a page break starts the new page with its caption
// line again: the captions are put into a report's laid-out table, whose
// rows are the heading row, then each group's caption line and its rows.
class ReportGroupCaptions {
public:
    explicit ReportGroupCaptions(const ReportContent &content) : m_content(content) {}

    // A group's caption line: the definition's caption and the group's value.
    static QString captionLine(const ReportDefinition &def, const QString &group);

    // Puts a copy of a group's caption line before a row that starts a page
    // in the middle of the group; the document's page size must be set. The
    // table is laid out again after each caption.
    void repeat(QTextDocument &doc) const;
    // The same captions planned from one layout and inserted together, then
    // checked with one more layout: false when the check finds a table other
    // than repeat() would make (a taller row moved a page break), and the
    // document is then to be made again.
    bool repeatAtOnce(QTextDocument &doc) const;

private:
    const ReportContent &m_content;
};
