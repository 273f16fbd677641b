#include "platform/JetReader.h"
#include "platform/JetAnswer.h"

#include "platform/Windows1252.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// libmdb's own messages kept for the log.
constexpr qsizetype kKeptDetail = 600;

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

// A Jet 4 text as the file stores it: UCS-2, or "compressed" after the
// marker FF FE, where each byte is a character up to U+00FF and a NUL byte
// switches between one byte and two bytes a character.
QString jet4Text(const QByteArray &stored)
{
    QByteArray utf16;
    if (stored.size() >= 2 && uchar(stored[0]) == 0xff && uchar(stored[1]) == 0xfe) {
        utf16.reserve(2 * stored.size());
        bool compressed = true;
        for (qsizetype i = 2; i < stored.size();) {
            if (stored[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                utf16.append(stored[i++]).append('\0');
            } else if (i + 1 < stored.size()) {
                utf16.append(stored[i]).append(stored[i + 1]);
                i += 2;
            } else {
                break;
            }
        }
    } else {
        utf16 = stored.left(stored.size() & ~qsizetype(1));
    }
    // Character by character: a pair of surrogates is one character beyond
    // U+FFFF, and a NUL stays in the text.
    QString text(utf16.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uchar(utf16[2 * i]) | (uchar(utf16[2 * i + 1]) << 8)));
    return text;
}

QVariant storedText(const QByteArray &bytes, Format format)
{
    if (format == Format::Jet3)
        return Windows1252::decode(bytes);
    return jet4Text(bytes);
}

QVariant valueOf(const QByteArray &bytes, ColumnType type, Format format, int codePage)
{
    switch (type) {
    case ColumnType::YesNo: return QVariant(bytes != "0");
    case ColumnType::Integer: {
        bool ok = false;
        const qint64 n = bytes.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(QString::fromUtf8(bytes));
    }
    case ColumnType::Real: {
        bool ok = false;
        const double d = bytes.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QString::fromUtf8(bytes));
    }
    case ColumnType::Text:
        if (format == Format::Jet3 && (codePage == kWesternCodePage || codePage == 0))
            return Windows1252::decode(QString::fromUtf8(bytes).toLatin1());
        return QString::fromUtf8(bytes);
    case ColumnType::Other: return QString::fromUtf8(bytes);
    }
    return {};
}

Result failed(Failure kind, const QString &why, const QString &detail = {})
{
    Result r;
    r.kind = kind;
    r.failure = why;
    r.detail = detail;
    return r;
}

Result parseAnswer(const QByteArray &answer, const Header &header)
{
    const QString unreadable = QStringLiteral("reading it failed");
    AnswerReader in(answer);
    if (!in.mark(kAnswerMark))
        return failed(Failure::Damaged, unreadable);
    if (in.byte() == kAnswerFailure) {
        const uchar kind = in.byte();
        const QString why = QString::fromUtf8(in.text());
        if (!in.mark(kEndMark))
            return failed(Failure::Damaged, unreadable);
        return failed(kind == uchar(Failure::TooLarge) ? Failure::TooLarge : Failure::Damaged, why);
    }
    Contents contents;
    contents.format = in.byte() == 3 ? Format::Jet3 : Format::Jet4;
    const quint32 tables = in.count();
    for (quint32 i = 0; i < tables && in.ok(); ++i) {
        Table table;
        table.name = QString::fromUtf8(in.text());
        table.read = in.byte() != 0;
        if (!table.read) {
            contents.tables.append(table);
            continue;
        }
        const quint32 columns = in.count();
        QList<bool> stored;
        for (quint32 c = 0; c < columns && in.ok(); ++c) {
            Column column;
            column.name = QString::fromUtf8(in.text());
            const uchar type = in.byte();
            stored << (type == kStoredText);
            column.type = type == kStoredText                ? ColumnType::Text
                          : type <= uchar(ColumnType::Other) ? ColumnType(type)
                                                             : ColumnType::Other;
            table.columns.append(column);
        }
        const quint32 rows = in.count();
        table.rowCount = in.number();
        for (quint32 r = 0; r < rows && in.ok(); ++r) {
            QVariantList row;
            row.reserve(table.columns.size());
            for (qsizetype c = 0; c < table.columns.size(); ++c) {
                if (!in.byte()) {
                    row.append(QVariant());
                    continue;
                }
                const QByteArray bytes = in.text();
                row.append(stored[c] ? storedText(bytes, header.format)
                                     : valueOf(bytes, table.columns[c].type, header.format, header.codePage));
            }
            table.rows.append(row);
        }
        contents.tables.append(table);
    }
    if (!in.mark(kEndMark))
        return failed(Failure::Damaged, unreadable);
    Result r;
    r.contents = std::move(contents);
    return r;
}

QString keptDetail(const QByteArray &messages)
{
    const QString text = QString::fromUtf8(messages).simplified();
    return text.size() > kKeptDetail ? QStringLiteral("...") + text.right(kKeptDetail) : text;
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

namespace {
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
} // namespace

Result read(const QString &path, const QStringList &tables, std::chrono::milliseconds limit)
{
    const Header header = readHeader(path);
    if (header.format == Format::BadVersion)
        return failed(Failure::Damaged, versionProblem(header));
    if (header.format != Format::Jet3 && header.format != Format::Jet4)
        return failed(Failure::NotJet, QStringLiteral("it is not a Jet 3 or Jet 4 database"));
    // Jet files grow a page at a time. Bytes beyond the last whole page are
    // either the start of a page the file was cut in, or bytes appended to a
    // whole file: only the reading tells, by whether the tables are all there.
    const qint64 partial = header.size % header.pageSize;
    const QString cutShort = QStringLiteral("it ends %1 bytes into a %2-byte page").arg(partial).arg(header.pageSize);
    if (header.size < 3 * header.pageSize)
        return failed(
            Failure::CutShort,
            QStringLiteral("it is %1 bytes long, less than three %2-byte pages").arg(header.size).arg(header.pageSize));
    std::vector<std::string> wanted;
    for (const QString &table : tables)
        wanted.push_back(table.toStdString());

    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return failed(Failure::System,
                      QStringLiteral("no pipe to read it through: ") + QString::fromLocal8Bit(std::strerror(errno)));
    if (::pipe2(err, O_CLOEXEC) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(out[0]);
        ::close(out[1]);
        return failed(Failure::System, QStringLiteral("no pipe to read it through: ") + why);
    }
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::close(err[0]);
        readInChild(native.constData(), header, wanted, out[1], err[1]);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (child < 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(out[0]);
        ::close(err[0]);
        return failed(Failure::System, QStringLiteral("no process to read it in: ") + why);
    }

    QByteArray answer;
    QByteArray messages;
    std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    bool tooLarge = false;
    std::array<char, 65536> buffer{};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const qint64 left = limit.count() - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds.data(), fds.size(), int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the time is checked above
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                continue;
            }
            QByteArray &into = i == 0 ? answer : messages;
            into.append(buffer.data(), n);
            if (i == 1 && messages.size() > 4 * kKeptDetail)
                messages = messages.right(2 * kKeptDetail);
            if (i == 0 && answer.size() > kLargestAnswer + 1024) {
                tooLarge = true;
                break;
            }
        }
        if (tooLarge)
            break;
    }
    for (pollfd &fd : fds)
        if (fd.fd >= 0)
            ::close(fd.fd);
    if (timedOut || tooLarge)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const QString detail = keptDetail(messages);
    if (timedOut)
        return failed(Failure::Damaged,
                      QStringLiteral("reading it took longer than %1 seconds").arg(limit.count() / 1000.0), detail);
    if (tooLarge)
        return failed(Failure::TooLarge, QStringLiteral("it is larger than any configuration"), detail);
    // A crash ends the child by a signal, or (under a sanitizer, which
    // catches the signal) with a failure status, before its answer is whole.
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
        const QString how = WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                                : QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
        Result crashed = failed(Failure::Damaged, QStringLiteral("its structure is broken (the reader crashed on it)"),
                                how + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail));
        if (partial != 0) {
            crashed.kind = Failure::CutShort;
            crashed.failure = cutShort;
        }
        return crashed;
    }
    Result result = parseAnswer(answer, header);
    result.detail = detail;
    if (partial != 0) {
        // What the reader could not find lies in the missing part of the page.
        if (result.kind == Failure::Damaged) {
            result.kind = Failure::CutShort;
            result.failure = cutShort + QStringLiteral(", and ") + result.failure;
        } else if (result.contents) {
            result.detail = QStringLiteral("%1 bytes after the last whole page were not read").arg(partial) +
                            (detail.isEmpty() ? QString() : QStringLiteral("; ") + detail);
        }
    }
    return result;
}

} // namespace JetReader
