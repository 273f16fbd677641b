/*
 * Turns file-system failures into reasons a user can act on by making the real system calls.
 * Reading is tested with stat and open, and writing by creating, filling, syncing and removing a
 * scratch file. Error numbers are put into words by describeErrno; isMissing recognises its text
 * for a missing file, and describe supplies a reason when the write test found none.
 */
#include "core/FileProblems.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileProblems {

QString describeErrno(int error)
{
    // EACCES and EPERM share one text; any other number uses the system's message followed by a
    // full stop.
    switch (error) {
    case ENOSPC: return QStringLiteral("no space is left on its disk.");
    case EDQUOT: return QStringLiteral("the disk quota is used up.");
    case EROFS: return QStringLiteral("it is on a read-only file system.");
    case EACCES:
    case EPERM: return QStringLiteral("permission denied.");
    case ENOENT: return QStringLiteral("it does not exist.");
    case ENOTDIR: return QStringLiteral("it is not a folder.");
    default: return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

QString whyNotReadable(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // errno is saved first because the lstat call below may change it.
        const int error = errno;
        struct stat link {};
        // stat follows links but lstat does not, so a name that lstat finds after stat reported
        // ENOENT is a link to nothing.
        if (error == ENOENT && ::lstat(name.constData(), &link) == 0)
            return QStringLiteral("it is a link to a file that does not exist.");
        if (error == ELOOP)
            return QStringLiteral("it is a link that leads round in a loop (too many levels of links).");
        return describeErrno(error);
    }
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder, not a file.");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file (a device, a pipe or a socket).");
    // Readability is settled by actually opening the file, not by reading its mode bits; the
    // descriptor is closed at once.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return describeErrno(errno);
    ::close(fd);
    return {};
}

bool isMissing(const QString &why)
{
    // Compares the text itself, so it holds only while describeErrno's wording for ENOENT is
    // unchanged.
    return why == describeErrno(ENOENT);
}

QString whyNotWritable(const QString &folder)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".linnet-write-test")));
    // O_TRUNC empties a scratch file left over from an earlier test.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return QStringLiteral("permission denied (the folder is not writable for this user).");
        return describeErrno(error);
    }
    // A full disk often still lets an empty file be created: write a block.
    const char block[4096] = {};
    int error = 0;
    // A short write or failed sync that leaves errno at 0 is reported as a full disk.
    if (::write(fd, block, sizeof block) != ssize_t(sizeof block) || ::fsync(fd) != 0)
        error = errno == 0 ? ENOSPC : errno;
    ::close(fd);
    ::unlink(path.constData());
    return error == 0 ? QString() : describeErrno(error);
}

QString describe(const QString &folder)
{
    const QString why = whyNotWritable(folder);
    // An empty reason from the write test becomes the lock-file text, so the result is never
    // empty.
    return why.isEmpty() ? QStringLiteral("its lock file could not be written.") : why;
}

} // namespace FileProblems
