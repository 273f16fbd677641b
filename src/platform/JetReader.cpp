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

Result failed(const QString &why, const QString &detail = {})
{
    Result r;
    r.failure = why;
    r.detail = detail;
    return r;
}

Result parseAnswer(const QByteArray &answer, const Header &header)
{
    AnswerReader in(answer);
    if (!in.mark(kAnswerMark))
        return failed(QStringLiteral("reading it failed"));
    if (in.byte() == kAnswerFailure) {
        const QString why = QString::fromUtf8(in.text());
        if (!in.mark(kEndMark))
            return failed(QStringLiteral("reading it failed"));
        return failed(why);
    }
    Contents contents;
    contents.format = in.byte() == 3 ? Format::Jet3 : Format::Jet4;
    const quint32 tables = in.count();
    for (quint32 i = 0; i < tables && in.ok(); ++i) {
        Table table;
        table.name = QString::fromUtf8(in.text());
        const quint32 columns = in.count();
        for (quint32 c = 0; c < columns && in.ok(); ++c) {
            Column column;
            column.name = QString::fromUtf8(in.text());
            const uchar type = in.byte();
            column.type = type <= uchar(ColumnType::Other) ? ColumnType(type) : ColumnType::Other;
            table.columns.append(column);
        }
        const quint32 rows = in.count();
        for (quint32 r = 0; r < rows && in.ok(); ++r) {
            QVariantList row;
            row.reserve(table.columns.size());
            for (const Column &column : std::as_const(table.columns))
                row.append(in.byte() ? valueOf(in.text(), column.type, header.format, header.codePage) : QVariant());
            table.rows.append(row);
        }
        contents.tables.append(table);
    }
    if (!in.mark(kEndMark))
        return failed(QStringLiteral("reading it failed"));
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
    header.format = version == 0 ? Format::Jet3 : version == 1 ? Format::Jet4 : Format::Ace;
    if (header.format == Format::Ace)
        return header;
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

Result read(const QString &path, std::chrono::milliseconds limit)
{
    const Header header = readHeader(path);
    if (header.format != Format::Jet3 && header.format != Format::Jet4)
        return failed(QStringLiteral("it is not a Jet 3 or Jet 4 database"));
    // Jet files grow a page at a time: any other size is a file cut short,
    // which libmdb would read past its end.
    if (header.size % header.pageSize != 0 || header.size < 3 * header.pageSize)
        return failed(QStringLiteral("the file is cut short (%1 bytes, not a whole number of %2-byte pages)")
                          .arg(header.size)
                          .arg(header.pageSize));

    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return failed(QStringLiteral("no pipe to read it through: ") + QString::fromLocal8Bit(std::strerror(errno)));
    if (::pipe2(err, O_CLOEXEC) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(out[0]);
        ::close(out[1]);
        return failed(QStringLiteral("no pipe to read it through: ") + why);
    }
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::close(err[0]);
        readInChild(native.constData(), header, out[1], err[1]);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (child < 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(out[0]);
        ::close(err[0]);
        return failed(QStringLiteral("no process to read it in: ") + why);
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
            if (i == 0 && std::size_t(answer.size()) > kLargestAnswer + 1024) {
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
        return failed(QStringLiteral("reading it took longer than %1 seconds").arg(limit.count() / 1000.0), detail);
    if (tooLarge)
        return failed(QStringLiteral("it is larger than any configuration"), detail);
    // A crash ends the child by a signal, or (under a sanitizer, which
    // catches the signal) with a failure status, before its answer is whole.
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) {
        const QString how = WIFSIGNALED(status) ? QStringLiteral("signal %1").arg(WTERMSIG(status))
                                                : QStringLiteral("exit status %1").arg(WEXITSTATUS(status));
        return failed(QStringLiteral("its structure is broken (the reader crashed on it)"),
                      how + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail));
    }
    Result result = parseAnswer(answer, header);
    result.detail = detail;
    return result;
}

} // namespace JetReader
