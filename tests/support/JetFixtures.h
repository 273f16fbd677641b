#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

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

// A copy of fixture name at folder/newName with each (offset, bytes) put in place.
inline QString patchedCopy(const QString &folder, const QString &name, const QString &newName,
                           const QList<std::pair<qint64, QByteArray>> &patches)
{
    QFile in(path(name));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = in.readAll();
    for (const auto &[offset, bytes] : patches) {
        if (offset + bytes.size() > data.size())
            return {};
        data.replace(offset, bytes.size(), bytes);
    }
    const QString target = folder + QLatin1Char('/') + newName;
    QFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() ? target : QString();
}

// Where rich-site.jet4.mdb keeps what the tests change.
namespace RichSite {
constexpr int kPageSize = 4096;
constexpr qint64 kVersionByte = 0x14;
// Station 5's arch number "0035" (4 characters) and text "Gym € 5" (15), as UCS-2.
constexpr qint64 kStation5ArchNum = 143109;
constexpr qint64 kStation5Text = 143117;
// The null masks (a set bit: the column has a value) of the first row of
// Event (Schedule, StartTime, Tone, Duration, then the page groups), of
// Config and of ClockDef (ClockEnabled, ClockA, ClockB, Direction, BCD_Type).
constexpr qint64 kEventRow1Nulls = 249853;
constexpr char kEventRow1NullBits = char(0x8f);
constexpr qint64 kConfigNulls = 196607;
constexpr qint64 kClockDefNulls = 163839;
constexpr char kClockDefNullBits = 0x1f;
// The Event table's one data page (its 120 events) and the page of its usage
// map's bitmap, whose bit n (from byte 4 on) marks page n as the table's.
constexpr int kEventDataPage = 60;
constexpr int kEventUsagePage = 61;
// The name "Clocks" in the catalogue (UCS-2), and the first byte of the
// table's definition page.
constexpr qint64 kClocksName = 59487;
constexpr qint64 kClocksDefinition = 41 * kPageSize;
} // namespace RichSite

// The configuration in UCS-2, as Jet 4 keeps an uncompressed text.
inline QByteArray ucs2(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// rich-site.jet4.mdb with more events: its Event page repeated extraPages
// times after the last page (the last copy holding only its first lastRows
// events) and each copy marked in the table's usage map, as Jet adds pages
// to a growing table. libmdb reads every page the map marks.
inline QString withMoreEvents(const QString &folder, const QString &newName, int extraPages, int lastRows)
{
    using namespace RichSite;
    QFile in(path(QStringLiteral("rich-site.jet4.mdb")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = in.readAll();
    const QByteArray page = data.mid(qsizetype(kEventDataPage) * kPageSize, kPageSize);
    const int firstNew = int(data.size() / kPageSize);
    for (int i = 0; i < extraPages; ++i) {
        QByteArray copy = page;
        if (i == extraPages - 1) {
            copy[12] = char(lastRows & 0xff); // the row count of a Jet 4 data page
            copy[13] = char(lastRows >> 8);
        }
        data += copy;
        const qsizetype bit = firstNew + i;
        const qsizetype at = qsizetype(kEventUsagePage) * kPageSize + 4 + bit / 8;
        if (bit / 8 + 4 >= kPageSize)
            return {};
        data[at] = char(data[at] | (1 << (bit % 8)));
    }
    const QString target = folder + QLatin1Char('/') + newName;
    QFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() ? target : QString();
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
