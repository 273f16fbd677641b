#pragma once

#include <QString>

// Why a file cannot be read, or files cannot be written in a folder, in
// words a user can act on: no space left, a read-only file system,
// permission denied, a folder or a device where a file was expected, or the
// system's own text.
namespace FileProblems {
// "" when path names a regular file this user can read; otherwise why not
// ("it does not exist.", "it is a folder, not a file.", ...).
QString whyNotReadable(const QString &path);
// True when why names a file that simply is not there.
bool isMissing(const QString &why);
// Found by trying: a scratch file is created, written and removed.
// "" when a file can be written in folder.
QString whyNotWritable(const QString &folder);
// As whyNotWritable, but never "": a folder that accepts the scratch file
// could still not be used ("it could not be written").
QString describe(const QString &folder);
// The words for a file-system error number (ENOSPC, EROFS, EACCES, ...).
QString describeErrno(int error);
} // namespace FileProblems
