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
// libmdb's own messages kept for the log.
constexpr qsizetype kKeptDetail = 600;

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
