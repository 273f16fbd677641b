#pragma once

// The answer the reading child sends its parent, and the child itself: only
// JetReader.cpp and JetReaderChild.cpp include this.
#include "platform/JetReader.h"

#include <QByteArray>

#include <cstddef>
#include <string>
#include <vector>

namespace JetReader {
constexpr int kWesternCodePage = 1252;
// A column's type in the answer: a ColumnType, or this one for a text sent as
// the bytes the file holds (UCS-2, perhaps compressed, in Jet 4; the code
// page's bytes in Jet 3), which the parent decodes itself: libmdb's own
// conversion ends a text at its first NUL and turns a character beyond U+FFFF
// into "??".
constexpr uchar kStoredText = 0x80;

// The child's answer: length-prefixed fields, so that an answer cut short by a
// crash is told from a whole one by its end mark.
inline const std::string kAnswerMark = "LJET1";
inline const std::string kEndMark = "END";
enum : uchar { kAnswerTables = 0, kAnswerFailure = 1 };

class AnswerWriter {
public:
    void byte(uchar b) { m_bytes.push_back(char(b)); }
    void number(quint32 n)
    {
        for (int i = 0; i < 4; ++i)
            byte(uchar(n >> (8 * i)));
    }
    void text(const char *data, std::size_t size)
    {
        number(quint32(size));
        m_bytes.append(data, size);
    }
    void text(const std::string &s) { text(s.data(), s.size()); }
    void raw(const std::string &s) { m_bytes += s; }
    std::size_t size() const { return m_bytes.size(); }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class AnswerReader {
public:
    explicit AnswerReader(const QByteArray &bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    bool mark(const std::string &expected)
    {
        const auto size = qsizetype(expected.size());
        if (!m_ok || m_pos + size > m_bytes.size() || m_bytes.mid(m_pos, size) != QByteArray::fromStdString(expected))
            return m_ok = false;
        m_pos += size;
        return true;
    }
    uchar byte()
    {
        if (!m_ok || m_pos >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return uchar(m_bytes[m_pos++]);
    }
    quint32 number()
    {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n |= quint32(byte()) << (8 * i);
        return n;
    }
    QByteArray text()
    {
        const quint32 size = number();
        if (!m_ok || size > quint32(m_bytes.size() - m_pos)) {
            m_ok = false;
            return {};
        }
        const QByteArray t = m_bytes.mid(m_pos, size);
        m_pos += size;
        return t;
    }
    // A count of items, each at least one byte long: never more than the bytes left.
    quint32 count()
    {
        const quint32 n = number();
        if (n > quint32(m_bytes.size() - m_pos))
            m_ok = false;
        return m_ok ? n : 0;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Reads the file with libmdb and writes the answer to out, libmdb's own
// messages to err; runs in the child process only and ends it. Only the tables
// named in wanted (all when it is empty) are read.
[[noreturn]] void readInChild(const char *path, const Header &header, const std::vector<std::string> &wanted, int out,
                              int err);
} // namespace JetReader
