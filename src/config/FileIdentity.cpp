/*
 * Records a file's size and SHA-256 hash, and compares them with a fresh reading to tell whether
 * the content changed.
 */
#include "config/FileIdentity.h"

#include <QCryptographicHash>
#include <QFile>

FileIdentity FileIdentity::of(const QString &path)
{
    FileIdentity identity;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return identity;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure partway through leaves the identity unknown, just like a file that will not
    // open.
    if (!hash.addData(&file))
        return identity;
    identity.m_known = true;
    identity.m_size = file.size();
    identity.m_hash = hash.result();
    return identity;
}

bool FileIdentity::changedOnDisk(const QString &path) const
{
    if (!m_known)
        return false;
    const FileIdentity now = of(path);
    // A file that is unreadable or missing now counts as unchanged. Equality compares the known
    // flag, size and hash together.
    return now.m_known && now != *this;
}
