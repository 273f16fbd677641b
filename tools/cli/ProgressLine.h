#pragma once

#include <QString>
#include <QTextStream>

// Progress lines on the console. On a terminal each new line overwrites the
// one before (carriage return, the text, blanks over what is left of the
// longer previous text), so a transfer shows one updating line; anywhere else
// each line is printed on its own line, as scripts and logs expect.
class ProgressLine {
public:
    ProgressLine(QTextStream &out, bool terminal) : m_out(out), m_terminal(terminal) {}
    ~ProgressLine() { end(); }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void show(const QString &line);
    // Finishes an updating line, so that what is printed next starts on a
    // line of its own. Does nothing when no line is open.
    void end();

    // True when standard output is a terminal.
    static bool standardOutputIsTerminal();

private:
    QTextStream &m_out;
    bool m_terminal;
    qsizetype m_shown = 0; // length of the open line on a terminal; 0 when none is open
    bool m_open = false;
};
