#pragma once

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QString>

// Leaves at path the lock file of a process that has ended, as a kill or a
// crash leaves it: the lock's own format, naming a process id no longer in
// use. False when it could not be made.
inline bool writeStaleLock(const QString &path)
{
    QByteArray content;
    {
        QLockFile lock(path);
        if (!lock.tryLock(0))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        content = f.readAll();
    }
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted())
        return false;
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    const qsizetype endOfPid = content.indexOf('\n');
    if (endOfPid < 0)
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(pid) + content.mid(endOfPid)) > 0;
}
