/*
 * Wraps one libpq connection and keeps the last failure in m_error, which each public call except
 * close, rollback and isOpen clears at its start and fills when it fails, so lastError is read
 * right after a false or an empty result. connect starts a non-blocking connection and drives
 * PQconnectPoll with poll() until a deadline. exec binds parameters, runs one statement and turns
 * its rows into QVariants. runScript sends a whole text unparsed. begin, commit and rollback are
 * plain statements through exec. withoutPassword masks a password with regular expressions and
 * needs no connection.
 */
#include "PgConnection.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>

#include <vector>

namespace {

// The fixed catalogue OID of PostgreSQL's built-in bytea type, used to spot binary columns in a
// result.
constexpr Oid kByteaOid = 17;

// libpq prints the server's notices ("relation already exists, skipping") on
// stderr unless told otherwise; the tool has no use for them.
void ignoreNotice(void *, const char *)
{
}

QString trimmed(const char *text)
{
    // A null pointer, which PQresultErrorField gives for a missing field, becomes an empty string;
    // errorOf relies on this to fall back to other messages.
    return QString::fromUtf8(text).trimmed();
}

// The connect_timeout the connection string sets itself, if any.
std::optional<int> ownTimeout(const QByteArray &conninfo)
{
    // Parses only, without connecting; a malformed string gives nullptr here, so the caller's
    // timeout applies and libpq reports the fault when connecting.
    PQconninfoOption *options = PQconninfoParse(conninfo.constData(), nullptr);
    if (!options)
        return std::nullopt;
    std::optional<int> seconds;
    // The array ends at an entry with a null keyword. A value of 0 or one that is not a number is
    // ignored: "connect_timeout=0" yields nullopt, while "connect_timeout=10" yields 10.
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        bool ok = false;
        if (qstrcmp(option->keyword, "connect_timeout") == 0 && option->val) {
            const int value = QByteArray(option->val).trimmed().toInt(&ok);
            if (ok && value > 0)
                seconds = value;
        }
    }
    PQconninfoFree(options);
    return seconds;
}

} // namespace

PgConnection::~PgConnection()
{
    close();
}

bool PgConnection::connect(const QString &conninfo, int timeoutSeconds, const QString &applicationName)
{
    // Drops any previous connection, so calling connect again does not leak a handle.
    close();
    m_error = {};
    // The value is never below 2: a timeoutSeconds of 1 is sent as "2".
    const QByteArray timeout = QByteArray::number(qMax(2, timeoutSeconds));
    const QByteArray application = applicationName.toUtf8();
    const QByteArray info = conninfo.toUtf8();
    // The string is expanded in place of "dbname"; what it sets itself
    // overrides the defaults given before it.
    const char *keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
    // A null value makes libpq skip that keyword, so an empty application name sets nothing.
    const char *values[] = {timeout.constData(), application.isEmpty() ? nullptr : application.constData(),
                            info.constData(), nullptr};
    // expand_dbname = 1 makes libpq read the dbname value as a full connection string or URI.
    m_conn = PQconnectStartParams(keywords, values, 1);
    if (!m_conn) {
        m_error = {QStringLiteral("out of memory"), QString()};
        return false;
    }
    // libpq's connect_timeout counts per address tried; the deadline here
    // bounds the whole attempt, by the string's own connect_timeout if it
    // sets one.
    const int seconds = qMax(1, ownTimeout(info).value_or(timeoutSeconds));
    const QDeadlineTimer deadline(std::chrono::seconds{seconds});
    // libpq's protocol: right after PQconnectStartParams, act as if PQconnectPoll had last
    // answered WRITING.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(m_conn) != CONNECTION_BAD) {
        if (polling == PGRES_POLLING_OK)
            break;
        if (polling == PGRES_POLLING_FAILED)
            break;
        pollfd wait{PQsocket(m_conn), static_cast<short>(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const qint64 left = deadline.remainingTime();
        // remainingTime returns 0 once the deadline has passed. A socket below 0 means libpq has
        // none, and its own message says why.
        if (left == 0 || wait.fd < 0) {
            m_error = {wait.fd < 0 ? trimmed(PQerrorMessage(m_conn))
                                   : QStringLiteral("the server did not answer within %1 seconds").arg(seconds),
                       QString()};
            close();
            return false;
        }
        // Each wait lasts at most one second, so the deadline is checked again often: with 3500 ms
        // left, poll waits 1000 ms.
        const int ready = ::poll(&wait, 1, static_cast<int>(qMin<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        // When poll times out, polling keeps its value and the same wait is repeated; libpq is
        // asked to advance only once the socket is ready.
        if (ready > 0)
            polling = PQconnectPoll(m_conn);
    }
    // Reached on POLLING_OK, POLLING_FAILED, CONNECTION_BAD or a poll error; only CONNECTION_OK
    // counts as success.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = {trimmed(PQerrorMessage(m_conn)), QString()};
        if (m_error.message.isEmpty())
            m_error.message = QStringLiteral("the connection failed");
        close();
        return false;
    }
    PQsetNoticeProcessor(m_conn, ignoreNotice, nullptr);
    // Every text sent is encoded with toUtf8 and every value read with fromUtf8, so the session
    // must use UTF-8.
    PQsetClientEncoding(m_conn, "UTF8");
    return true;
}

bool PgConnection::isOpen() const
{
    // A connection lost later turns PQstatus to CONNECTION_BAD, so a non-null handle alone does
    // not mean open.
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PgConnection::close()
{
    if (m_conn)
        PQfinish(m_conn);
    // Cleared so that a second close or the destructor never finishes the same handle twice.
    m_conn = nullptr;
}

namespace {

// Fills error from a failed result, or from the connection when the
// statement never reached the server.
PgConnection::Error errorOf(PGresult *result, pg_conn *conn)
{
    PgConnection::Error error;
    if (result) {
        error.sqlState = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        error.message = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        // The detail is appended in parentheses, for example "duplicate key value violates unique
        // constraint (Key (id)=(1) already exists.)".
        const QString detail = trimmed(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty())
            error.message += QStringLiteral(" (") + detail + QLatin1Char(')');
    }
    if (error.message.isEmpty())
        error.message = trimmed(PQerrorMessage(conn));
    if (error.message.isEmpty())
        error.message = QStringLiteral("the statement failed");
    return error;
}

} // namespace

std::optional<PgConnection::Result> PgConnection::exec(const QString &sql, const QVariantList &params)
{
    m_error = {};
    if (!m_conn) {
        m_error = {QStringLiteral("not connected"), QString()};
        return std::nullopt;
    }
    std::vector<QByteArray> storage;
    storage.reserve(params.size());
    std::vector<const char *> values;
    std::vector<int> lengths, formats;
    for (const QVariant &param : params) {
        // A null of any type but QByteArray is sent as SQL NULL; its format entry is ignored. A
        // QByteArray, even an empty one, goes to the binary branch.
        if (param.isNull() && param.typeId() != QMetaType::QByteArray) {
            storage.emplace_back();
            values.push_back(nullptr);
            lengths.push_back(0);
            formats.push_back(0);
            continue;
        }
        // Format 1 sends these bytes unescaped, as binary.
        if (param.typeId() == QMetaType::QByteArray) {
            storage.push_back(param.toByteArray());
            formats.push_back(1);
        } else if (param.typeId() == QMetaType::QDateTime) {
            storage.push_back(param.toDateTime().toString(Qt::ISODateWithMs).toUtf8());
            formats.push_back(0);
        } else {
            storage.push_back(param.toString().toUtf8());
            formats.push_back(0);
        }
        // The pointers point into storage, which must outlive the PQexecParams call below.
        values.push_back(storage.back().constData());
        lengths.push_back(static_cast<int>(storage.back().size()));
    }
    const QByteArray statement = sql.toUtf8();
    // With no parameter types the server infers each from the statement; the final 0 asks for text
    // results, which is why bytea is unescaped below.
    PGresult *result = PQexecParams(m_conn, statement.constData(), static_cast<int>(params.size()), nullptr,
                                    values.data(), lengths.data(), formats.data(), 0);
    // A null result counts as a fatal error, and errorOf then takes libpq's connection message.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        m_error = errorOf(result, m_conn);
        PQclear(result);
        return std::nullopt;
    }
    Result out;
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c)
        out.columns << QString::fromUtf8(PQfname(result, c));
    const int rows = PQntuples(result);
    out.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                row << QVariant();
            } else if (PQftype(result, c) == kByteaOid) {
                size_t length = 0;
                // A bytea value arrives in its escaped text form; PQunescapeBytea allocates the
                // decoded copy, which PQfreemem releases.
                unsigned char *bytes =
                    PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(result, r, c)), &length);
                row << QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(length));
                PQfreemem(bytes);
            } else {
                row << QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c));
            }
        }
        out.rows << row;
    }
    // PQcmdTuples gives "" for statements without a row count, which converts to 0.
    out.affected = QByteArray(PQcmdTuples(result)).toLongLong();
    PQclear(result);
    return out;
}

bool PgConnection::runScript(const QString &sql)
{
    m_error = {};
    if (!m_conn) {
        m_error = {QStringLiteral("not connected"), QString()};
        return false;
    }
    const QByteArray script = sql.toUtf8();
    // libpq runs several statements in one call as a single implicit transaction unless the script
    // has its own BEGIN/COMMIT; it stops at the first error and returns only the last result.
    PGresult *result = PQexec(m_conn, script.constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        m_error = errorOf(result, m_conn);
    PQclear(result);
    return ok;
}

bool PgConnection::begin()
{
    return exec(QStringLiteral("BEGIN")).has_value();
}

bool PgConnection::commit()
{
    return exec(QStringLiteral("COMMIT")).has_value();
}

void PgConnection::rollback()
{
    if (!m_conn)
        return;
    // Keeps the error that made the caller roll back.
    const Error kept = m_error;
    // exec clears m_error, so the saved error is restored afterwards.
    exec(QStringLiteral("ROLLBACK"));
    m_error = kept;
}

QString PgConnection::withoutPassword(const QString &conninfo)
{
    QString shown = conninfo;
    static const QRegularExpression uriPassword(QStringLiteral("^(postgres(?:ql)?://[^:@/?]*):[^@/?]*@"),
                                                QRegularExpression::CaseInsensitiveOption);
    shown.replace(uriPassword, QStringLiteral("\\1:********@"));
    static const QRegularExpression queryPassword(QStringLiteral("([?&]password=)[^&]*"),
                                                  QRegularExpression::CaseInsensitiveOption);
    shown.replace(queryPassword, QStringLiteral("\\1********"));
    static const QRegularExpression keywordPassword(
        QStringLiteral("(^|\\s)(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|[^\\s']\\S*|'.*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The key=value pattern is applied only to strings that are not URIs; it handles quoted values
    // with backslash escapes, and an unterminated quote masks the rest of the string: "host=db
    // password='a b'" becomes "host=db password=********".
    if (!shown.startsWith(QStringLiteral("postgres"), Qt::CaseInsensitive) || !shown.contains(QStringLiteral("://")))
        shown.replace(keywordPassword, QStringLiteral("\\1\\2********"));
    return shown;
}
