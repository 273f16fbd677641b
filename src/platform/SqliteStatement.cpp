/*
 * Wraps one prepared SQLite statement. The constructor prepares exactly one statement or leaves an
 * error, and bind() converts variants the way the QSQLITE driver does. step() advances, and
 * value() converts each column back by the storage class it holds in the current row. Every error
 * is SQLite's message followed by a driver-style phrase, built in fail() from the handle kept at
 * construction. SQLite only accepts new bindings before the first step or after reset(), so
 * reset() goes between runs.
 */
#include "platform/SqliteStatement.h"

#include <QDateTime>
#include <QUuid>

#include <sqlite3.h>

namespace {
// The QSQLITE driver's rule for a value bound as NULL: a null variant, or a
// null string, byte array, date, time or uuid inside one.
bool isNullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    // In Qt 6 isNull() is true only for an empty variant or a null pointer, so a null string or
    // date held inside is checked by its type.
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(value.constData())->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(value.constData())->isNull();
    case QMetaType::QUuid: return static_cast<const QUuid *>(value.constData())->isNull();
    default: return false;
    }
}

int bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text, so
    // the temporary strings made by the callers below may go at once.
    return sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

int bindOne(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (isNullValue(value))
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(statement, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    // A bool is bound as the integer 0 or 1.
    case QMetaType::Bool:
    case QMetaType::Int: return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    // A UInt is widened to 64 bits so that it keeps its value: 4000000000 binds as 4000000000, not
    // as a negative 32-bit number.
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime: return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    // A time is stored as text with milliseconds, e.g. 9:05:03.007 becomes 09:05:03.007.
    case QMetaType::QTime: return bindText(statement, index, value.toTime().toString(u"hh:mm:ss.zzz"));
    // Every other type, QDate and QUuid among them, is bound as text through QVariant::toString().
    default: return bindText(statement, index, value.toString());
    }
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3 *handle, const QString &sql) : m_handle(handle)
{
    if (!handle) {
        m_error = QStringLiteral("database is not open");
        return;
    }
    const void *tail = nullptr;
    // Kept statements live long: SQLite is told so, and keeps them out of its
    // short-lived allocation pool.
    const int rc = sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT,
                                        &m_statement, &tail);
    // sqlite3_finalize accepts a null statement, so it is called whatever SQLite left in
    // m_statement.
    if (rc != SQLITE_OK) {
        fail(QStringLiteral("Unable to execute statement"));
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    if (!m_statement) {
        // Only blanks or a comment: nothing to run.
        m_error = QStringLiteral("No query Unable to fetch row");
        return;
    }
    // tail points into sql's own UTF-16 buffer just past the first statement, so rest..end is the
    // remaining text. Anything but whitespace there is a second statement: "SELECT 1; SELECT 2" is
    // refused, while "SELECT 1; " passes.
    const auto *rest = static_cast<const QChar *>(tail);
    const auto *end = reinterpret_cast<const QChar *>(sql.utf16()) + sql.size();
    if (rest && QStringView(rest, end).trimmed().size() > 0) {
        m_error = QStringLiteral("Unable to execute multiple statements at a time");
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // A null m_statement, left by a failed preparation, is a no-op for sqlite3_finalize.
    sqlite3_finalize(m_statement);
}

void SqliteStatement::fail(const QString &driverText)
{
    // Worded as the QSQLITE driver words its errors: SQLite's reason, then ours.
    m_error = QString::fromUtf8(sqlite3_errmsg(m_handle)) + u' ' + driverText;
}

bool SqliteStatement::bind(const QVariantList &values)
{
    // SQLite counts by the highest parameter index, so a statement using ?1 twice takes one value.
    if (values.size() != sqlite3_bind_parameter_count(m_statement)) {
        m_error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        // SQLite numbers its parameters from 1, so list entry i goes to parameter i + 1.
        if (bindOne(m_statement, int(i + 1), values.at(i)) != SQLITE_OK) {
            fail(QStringLiteral("Unable to bind parameters"));
            return false;
        }
    }
    return true;
}

SqliteStatement::Step SqliteStatement::step()
{
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    // Every result besides a row or done, SQLITE_BUSY included, is reported as a failure carrying
    // SQLite's message.
    default: fail(QStringLiteral("Unable to fetch row")); return Step::Failed;
    }
}

void SqliteStatement::reset()
{
    // sqlite3_reset only repeats the error of the last step, which step() has already reported, so
    // its result is not looked at.
    sqlite3_reset(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    const void *name = sqlite3_column_name16(m_statement, column);
    // A null name from SQLite becomes an empty string.
    return name ? QString::fromUtf16(static_cast<const char16_t *>(name)) : QString();
}

QVariant SqliteStatement::value(int column) const
{
    // The variant's type follows the storage class of this row's value, not the column's declared
    // type, so one column may give a qlonglong in one row and a QString in the next.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_statement, column);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column)));
    }
    // NULL is given as a null variant typed QString, so isNull() is true and toString() is empty.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: {
        // The text is fetched before its length, the order in which SQLite's byte count matches
        // the UTF-16 encoding; the byte count is halved to get QChars.
        const void *text = sqlite3_column_text16(m_statement, column);
        const int bytes = sqlite3_column_bytes16(m_statement, column);
        return QVariant(QString(static_cast<const QChar *>(text), bytes / int(sizeof(QChar))));
    }
    }
}
