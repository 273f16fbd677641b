/*
 * Provides text padding and path helpers, backup names, waits that keep the event loop running,
 * and FileOps, whose lookups ignore letter case only inside folders registered with addOwnFolder.
 * That list is shared under a mutex. resolve, IsFile and RemoveFile consult it, so a name in such
 * a folder matches without regard to case only once the folder has been added.
 */
#include "core/Utility.h"

#include "core/ErrorLog.h"
#include "platform/RecordSet.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Utility {

QString PadRight(const QString &text, int n)
{
    if (n < 0)
        return text;
    // Blanks are appended before cutting: "ab",4 gives "ab  " and "abcdef",4 gives "abcd"; an n of
    // 0 gives an empty text.
    return (text + QString(n, QLatin1Char(' '))).left(n);
}

QString PadLeft(const QString &text, int n)
{
    if (n < 0)
        return text;
    return (QString(n, QLatin1Char(' ')) + text).right(n);
}

QString LeadingZeroes(const QString &text, int n)
{
    if (n < 0)
        return text;
    return (QString(n, QLatin1Char('0')) + text).right(n);
}

QString GetPathPart(const QString &path)
{
    // Either separator counts and the later one wins: a\b/c.ini gives a\b/.
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

int Allow_digits_only(int keyCode)
{
    constexpr int kBackspace = 8;
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == kBackspace)
        return keyCode;
    return 0;
}

QString GetBackUpName(const QString &file, const QString &extension)
{
    if (file.isEmpty())
        return QStringLiteral("~x.") + extension;
    // Only a "." in the file name counts: one in a folder name is not an extension.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const int slash = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    // A dot at position 0 (".cfg") or before the last separator is not an extension: ".cfg","Bak"
    // gives ".cfg.Bak" and "v1.2/log","Bak" gives "v1.2/log.Bak", while "errors.mdb" gives
    // "errors.Bak".
    if (dot < 1 || dot < slash)
        return file + QLatin1Char('.') + extension;
    return file.left(dot + 1) + extension;
}

void Sleep(int seconds)
{
    const qint64 end = QDateTime::currentSecsSinceEpoch() + qint16(seconds);
    // The wall clock is checked again after each timer, so the wait goes on if the timer fires
    // before the clock reaches the end second.
    while (QDateTime::currentSecsSinceEpoch() < end) {
        QEventLoop loop;
        const qint64 msLeft = (end * 1000) - QDateTime::currentMSecsSinceEpoch();
        QTimer::singleShot(std::max<qint64>(1, msLeft), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void Pause(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
        QEventLoop loop;
        // A precise timer covers the remaining time, and the loop repeats until the steady clock
        // shows the full pause.
        QTimer::singleShot(std::max<qint64>(1, milliseconds - elapsed.elapsed()), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace Utility

namespace {
const QString kProgram = QStringLiteral("Unknown");
const QString kModule = QStringLiteral("Utility");

QMutex ownFoldersMutex;
// The trailing "/" keeps "/opt/app/" from matching a folder such as "/opt/app2".
QStringList ownFolders; // absolute, each ending in "/"

// Whether names in dir are matched without regard to letter case.
bool caseInsensitiveIn(const QDir &dir)
{
    const QString path = QDir::cleanPath(dir.absolutePath()) + QLatin1Char('/');
    const QMutexLocker lock(&ownFoldersMutex);
    return std::any_of(ownFolders.cbegin(), ownFolders.cend(),
                       [&](const QString &own) { return path.startsWith(own); });
}

// The files of a folder matching a file-name pattern (without regard to case
// in the tool's own folders).
QStringList matching(const QString &name, bool withSideFiles)
{
    const QFileInfo info(name);
    QDir dir = info.absoluteDir();
    QString pattern = info.fileName();
    if (pattern.isEmpty() || !dir.exists())
        return {};
    QStringList patterns{pattern};
    // Only a "stem.*" pattern gets the extra names. "errors.*" also takes "errors",
    // "errors-journal", "errors-wal" and "errors-shm", which have no dot and so would not match
    // "errors.*".
    if (withSideFiles && pattern.endsWith(QLatin1String(".*"))) {
        const QString stem = pattern.chopped(2);
        patterns << stem << stem + QStringLiteral("-journal") << stem + QStringLiteral("-wal")
                 << stem + QStringLiteral("-shm");
    }
    QStringList out;
    const auto options =
        caseInsensitiveIn(dir) ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption;
    const QStringList entries = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &entry : entries) {
        for (const QString &p : patterns) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p), options);
            // The wildcard is matched against the whole name; break keeps a file that two patterns
            // match from being listed twice.
            if (re.match(entry).hasMatch()) {
                out << dir.filePath(entry);
                break;
            }
        }
    }
    return out;
}

bool exists(const QString &path)
{
    return QFileInfo(FileOps::resolve(path)).isFile();
}
} // namespace

void FileOps::addOwnFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString path = QDir::cleanPath(QDir(folder).absolutePath()) + QLatin1Char('/');
    const QMutexLocker lock(&ownFoldersMutex);
    if (!ownFolders.contains(path))
        ownFolders << path;
}

QString FileOps::resolve(const QString &path)
{
    const QFileInfo info(path);
    // An existing path is returned as given, even a folder. Only a missing name in an existing own
    // folder is searched, and the first entry that matches without regard to case wins.
    if (info.exists())
        return path;
    const QDir dir = info.absoluteDir();
    if (!dir.exists() || !caseInsensitiveIn(dir))
        return path;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return path;
}

bool FileOps::IsFile(const QString &name)
{
    for (const QString &f : matching(name, false))
        if (!QFileInfo(f).isHidden())
            return true;
    return false;
}

void FileOps::RemoveFile(const QString &name)
{
    const QStringList files = matching(name, true);
    if (files.isEmpty())
        return;
    for (const QString &f : files)
        QFile::remove(f);
    // The check uses name's own pattern, so a side file or an extensionless "stem" left over from
    // a "stem.*" call is not logged.
    if (IsFile(name))
        m_log.LogError(ErrNo::PathFileAccessError, QStringLiteral("File ") + name + QStringLiteral(" did not delete."),
                       kProgram, kModule, QStringLiteral("RemoveFile"));
}

bool FileOps::fcnRemoveFile(const QString &name)
{
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The name is resolved again on each attempt, so a file stored under other letter case is
        // the one removed.
        const QString path = resolve(name);
        if (!QFileInfo(path).isFile())
            return true;
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(path.toStdString()), ec);
        // A retry cannot clear a permission failure, so these end at once; other errors are logged
        // and retried.
        if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
            ec == std::errc::read_only_file_system)
            return false;
        if (ec)
            m_log.LogError(ErrNo::PathFileAccessError, QString::fromStdString(ec.message()), kProgram, kModule,
                           QStringLiteral("fcnRemoveFile"));
        if (!QFileInfo(path).isFile())
            return true;
    }
    return false;
}

bool FileOps::fcnCopyFile(const QString &source, const QString &target)
{
    // QFile::copy refuses to overwrite an existing file, so the target is removed first. Only
    // source is resolved, so the copy is written under target's exact spelling.
    if (!fcnRemoveFile(target))
        return false;
    const QString from = resolve(source);
    if (!QFileInfo(from).isFile())
        return false;
    QFile in(from);
    if (!in.copy(target)) {
        if (in.error() != QFileDevice::PermissionsError)
            m_log.LogError(ErrNo::PathFileAccessError, in.errorString(), kProgram, kModule,
                           QStringLiteral("fcnRemoveFile"));
    }
    // A copy of a read-only file must still be writable: it becomes a working file.
    if (exists(target))
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
    return exists(target);
}
