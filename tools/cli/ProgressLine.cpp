/*
 * Draws progress as one line rewritten in place on a terminal, and otherwise as separate lines;
 * end() closes an open line.
 */
#include "ProgressLine.h"

#include <unistd.h>

void ProgressLine::show(const QString &line)
{
    if (!m_terminal) {
        m_out << line << Qt::endl;
        return;
    }
    m_out << '\r' << line;
    // For example, with 12 characters shown and then a line of 5, 7 blanks hide the rest.
    if (m_shown > line.size())
        m_out << QString(m_shown - line.size(), QLatin1Char(' '));
    m_out.flush();
    m_shown = line.size();
    m_open = true;
}

void ProgressLine::end()
{
    if (!m_open)
        return;
    m_out << Qt::endl;
    m_open = false;
    m_shown = 0;
}

bool ProgressLine::standardOutputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}
