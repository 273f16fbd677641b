/*
 * Opens, stamps and writes the transfer traces. One QFile serves whichever data trace, transmit or
 * receive, was created last, and a second QFile holds the communications log. create closes the
 * file first, so a new trace replaces the one that is open, then truncates it and writes a
 * wall-clock stamp line; reopenCommLog appends instead.
 */
#include "link/TraceFiles.h"

#include "core/AppPaths.h"
#include "platform/Clock.h"

TraceFiles::TraceFiles(const AppPaths &paths, const Clock &clock)
    : m_txPath(paths.TxTracePath()), m_rxPath(paths.RxTracePath()), m_logPath(paths.CommLogPath()), m_clock(clock)
{
}

QString TraceFiles::commLogPath() const
{
    return m_logPath;
}

bool TraceFiles::create(QFile &file, const QString &path)
{
    file.close();
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The stamp goes through writeLine, so it gets CR LF and is flushed like any other line;
    // digits and separators survive the Latin-1 conversion unchanged.
    const QString stamp = m_clock.wallNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    writeLine(file, "Date - Time - " + stamp.toLatin1());
    return true;
}

bool TraceFiles::createTransmit()
{
    return create(m_data, m_txPath);
}

bool TraceFiles::createReceive()
{
    return create(m_data, m_rxPath);
}

bool TraceFiles::createCommLog()
{
    return create(m_commLog, m_logPath);
}

bool TraceFiles::reopenCommLog()
{
    m_commLog.close();
    m_commLog.setFileName(m_logPath);
    return m_commLog.open(QIODevice::WriteOnly | QIODevice::Append);
}

void TraceFiles::closeData()
{
    m_data.close();
}

void TraceFiles::closeCommLog()
{
    m_commLog.close();
}

void TraceFiles::writeLine(QFile &file, const QByteArray &line)
{
    if (!file.isOpen())
        return;
    file.write(line + "\r\n");
    file.flush();
}

void TraceFiles::writeData(const QByteArray &line)
{
    writeLine(m_data, line);
}

void TraceFiles::writeCommLog(const QByteArray &line)
{
    writeLine(m_commLog, line);
}
