#include "platform/JetReader.h"

#include <QByteArray>
#include <QFile>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

// The first page of a Jet file, read without libmdb: which engine and version
// wrote it, its page size, its code page and whether a password protects it.
namespace JetReader {
namespace {
// The first page of a Jet file: a magic number, the engine's name, its version,
// and from kMaskedOffset on a part hidden under an RC4 key stream whose key is
// the same in every file. The code page and the database password are in the
// hidden part; a Jet 4 password is further masked with the whole-day part of the
// creation date, which an unprotected file holds there in its place.
constexpr std::array<uchar, 4> kMagic{0x00, 0x01, 0x00, 0x00};
constexpr int kEngineOffset = 4;
const QByteArray kJetEngine("Standard Jet DB\0", 16);
const QByteArray kAceEngine("Standard ACE DB\0", 16);
constexpr int kVersionOffset = 0x14;
constexpr int kMaskedOffset = 0x18;
constexpr int kMaskedSizeJet3 = 126;
constexpr int kMaskedSizeJet4 = 128;
constexpr std::array<uchar, 4> kHeaderKey{0xc7, 0xda, 0x39, 0x6b};
constexpr int kCodePageOffset = 0x3c;
constexpr int kPasswordOffset = 0x42;
constexpr int kPasswordSizeJet3 = 20;
constexpr int kPasswordSizeJet4 = 40;
constexpr int kCreationDateOffset = 0x72;
constexpr int kHeaderSize = kMaskedOffset + kMaskedSizeJet4;
constexpr int kPageSizeJet3 = 2048;
constexpr int kPageSizeJet4 = 4096;
constexpr uchar kVersionJet3 = 0;
constexpr uchar kVersionJet4 = 1;
// Every page after the first starts with its type (data, table definition,
// index, leaf, usage map) and the byte 1.
constexpr uchar kFirstPageType = 0x01;
constexpr uchar kLastPageType = 0x05;

void rc4(const uchar *key, std::size_t keySize, uchar *data, std::size_t size)
{
    std::array<uchar, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = uchar(i);
    for (std::size_t i = 0, j = 0; i < s.size(); ++i) {
        j = (j + s[i] + key[i % keySize]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < size; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xff];
    }
}

// Whether the file holds, at offset, the start of a page.
bool pageStartsAt(QFile &file, qint64 offset)
{
    if (!file.seek(offset))
        return false;
    const QByteArray start = file.read(2);
    return start.size() == 2 && uchar(start[0]) >= kFirstPageType && uchar(start[0]) <= kLastPageType && start[1] == 1;
}

// The layout the pages follow, whatever the version byte says: a Jet 3 file
// has its second page at 2048, where a Jet 4 file is still in its first
// (whose rest is zeros). NotJet when the pages say neither.
Format layoutOf(QFile &file)
{
    const bool at2048 = pageStartsAt(file, kPageSizeJet3);
    const bool at4096 = pageStartsAt(file, kPageSizeJet4);
    if (at2048)
        return Format::Jet3;
    return at4096 ? Format::Jet4 : Format::NotJet;
}

bool passwordIn(const uchar *page, Format format)
{
    const int size = format == Format::Jet3 ? kPasswordSizeJet3 : kPasswordSizeJet4;
    std::array<uchar, 4> mask{};
    if (format == Format::Jet4) {
        double created = 0;
        std::memcpy(&created, page + kCreationDateOffset, sizeof created);
        if (std::isfinite(created) && created > std::numeric_limits<qint32>::min() &&
            created < std::numeric_limits<qint32>::max()) {
            const auto days = quint32(qint32(created));
            for (std::size_t i = 0; i < mask.size(); ++i)
                mask[i] = uchar(days >> (8 * i));
        }
    }
    for (int i = 0; i < size; ++i)
        if ((page[kPasswordOffset + i] ^ mask[std::size_t(i) % mask.size()]) != 0)
            return true;
    return false;
}
} // namespace

Header readHeader(const QString &path)
{
    Header header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return header;
    header.size = file.size();
    QByteArray page = file.read(kHeaderSize);
    if (page.size() < kVersionOffset + 1 || std::memcmp(page.constData(), kMagic.data(), kMagic.size()) != 0)
        return header;
    const QByteArray engine = page.mid(kEngineOffset, kJetEngine.size());
    if (engine == kAceEngine) {
        header.format = Format::Ace;
        return header;
    }
    if (engine != kJetEngine)
        return header;
    const uchar version = uchar(page[kVersionOffset]);
    header.version = version;
    header.format = version == kVersionJet3   ? Format::Jet3
                    : version == kVersionJet4 ? Format::Jet4
                                              : Format::BadVersion;
    if (header.format == Format::BadVersion)
        return header;
    // A version byte changed between 0 and 1 would have the file read with
    // the other format's pages and header (where an unprotected Jet 4
    // header looks protected by a password): the pages tell.
    if (const Format layout = layoutOf(file); layout != Format::NotJet && layout != header.format) {
        header.format = Format::BadVersion;
        return header;
    }
    header.pageSize = header.format == Format::Jet3 ? kPageSizeJet3 : kPageSizeJet4;
    const int masked = header.format == Format::Jet3 ? kMaskedSizeJet3 : kMaskedSizeJet4;
    if (page.size() < kMaskedOffset + masked)
        return header; // cut short: read() says so
    auto *bytes = reinterpret_cast<uchar *>(page.data());
    rc4(kHeaderKey.data(), kHeaderKey.size(), bytes + kMaskedOffset, std::size_t(masked));
    header.codePage = bytes[kCodePageOffset] | (bytes[kCodePageOffset + 1] << 8);
    header.passwordProtected = passwordIn(bytes, header.format);
    return header;
}

QString versionProblem(const Header &header)
{
    if (header.version == kVersionJet3)
        return QStringLiteral("the version byte of its header names Jet 3 (Access 97), but its pages are those of "
                              "Jet 4 (Access 2000-2003)");
    if (header.version == kVersionJet4)
        return QStringLiteral("the version byte of its header names Jet 4 (Access 2000-2003), but its pages are "
                              "those of Jet 3 (Access 97)");
    return QStringLiteral("the version byte of its header (0x%1) is none that Jet writes")
        .arg(header.version, 2, 16, QLatin1Char('0'));
}
} // namespace JetReader
