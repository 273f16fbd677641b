#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The Jet (Access) files of tests/data/jet (see its README), and damaged copies
// of them made in a test's own folder.
namespace JetFixtures {
inline QString path(const QString &name)
{
    return QStringLiteral(LINNET_TEST_DATA_DIR "/jet/") + name;
}

// A copy of fixture name at folder/newName with bytes put at offset (or, with
// xorInto, combined into the bytes there); "" when it cannot be made.
inline QString patchedCopy(const QString &folder, const QString &name, const QString &newName, qint64 offset,
                           const QByteArray &bytes, bool xorInto = false)
{
    QFile in(path(name));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = in.readAll();
    if (offset + bytes.size() > data.size())
        return {};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[offset + i] = xorInto ? char(data[offset + i] ^ bytes[i]) : bytes[i];
    const QString target = folder + QLatin1Char('/') + newName;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
        return {};
    return target;
}

// The first size bytes of fixture name, at folder/newName.
inline QString cutCopy(const QString &folder, const QString &name, const QString &newName, qint64 size)
{
    QFile in(path(name));
    const QString target = folder + QLatin1Char('/') + newName;
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    const QByteArray data = in.read(size);
    return out.write(data) == size ? target : QString();
}

// A copy protected by the database password "secret". The engine keeps the
// password at offset 0x42 of the first page under a fixed key stream (and, in
// Jet 4, a mask that an unprotected file holds there in the password's place),
// so combining the password's characters into the bytes of an unprotected
// file gives the file that password.
inline QString withPassword(const QString &folder, const QString &name, const QString &newName)
{
    const bool jet4 = !name.contains(QLatin1String("jet3"));
    const QString password = QStringLiteral("secret");
    const QByteArray bytes =
        jet4 ? QByteArray(reinterpret_cast<const char *>(password.utf16()), password.size() * 2) : password.toLatin1();
    return patchedCopy(folder, name, newName, 0x42, bytes, true);
}

// rich-site.jet4.mdb with one byte of the EmergencyPG table changed,
// which makes libmdb crash while it reads the table.
inline QString crashing(const QString &folder)
{
    return patchedCopy(folder, QStringLiteral("rich-site.jet4.mdb"), QStringLiteral("crashing.mdb"), 217143,
                       QByteArray(1, char(0xbb)));
}
} // namespace JetFixtures
