/*
 * Builds the record bodies a Send carries from a configuration file, opened read-only as SQLite
 * through QtSql. It also converts text to the controller's 8-bit code page. read opens a uniquely
 * named connection and hands it to Reader, whose all() walks the tables in the fixed record order
 * and appends one body per record. A failed query, or a table with no row where one is needed,
 * throws ReadFailure; read turns it into an empty list and an error text. Small helpers render
 * column values as flags, two-digit fields or fixed-width text.
 */
#include "ProgrammingBodies.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <stdexcept>

namespace {

// Windows-1252 for the characters 0x80-0x9F; the rest of the page is Latin-1.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Thrown only by the helpers here and caught only in read.
struct ReadFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One table's rows in table order, every column by position.
QList<QSqlRecord> rows(QSqlDatabase &db, const QString &table, const QString &order = QStringLiteral("rowid"))
{
    // The table name is quoted; the ORDER BY text is inserted as it stands.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(table, order)))
        throw ReadFailure(QStringLiteral("%1: %2").arg(table, query.lastError().text()).toStdString());
    QList<QSqlRecord> out;
    while (query.next())
        out << query.record();
    return out;
}

// For tables that hold a single settings row: throws when the table is empty, and ignores any
// extra rows.
QSqlRecord firstRow(QSqlDatabase &db, const QString &table)
{
    const QList<QSqlRecord> all = rows(db, table);
    if (all.isEmpty())
        throw ReadFailure((table + QStringLiteral(" has no row")).toStdString());
    return all.first();
}

// Any non-zero integer counts as true; a value that does not convert to a number gives 0 and so
// counts as false.
bool isTrue(const QVariant &value)
{
    return value.toLongLong() != 0;
}

QByteArray flag(const QVariant &value)
{
    return isTrue(value) ? "1" : "0";
}

// For columns where a stored 1 goes on the wire as "0".
QByteArray inverted(const QVariant &value)
{
    return isTrue(value) ? "0" : "1";
}

QByteArray stored(const QVariant &value)
{
    return ProgrammingBodies::toWire(value.toString());
}

// Pads with zeros on the left, then keeps the last two characters: "7" gives "07", "123" gives
// "23", and an empty value gives "00".
QByteArray lastTwo(const QVariant &value)
{
    return (QByteArray("00") + stored(value)).right(2);
}

// Pads with spaces or cuts to exactly width characters: "AB" at width 4 gives "AB  ".
QByteArray fitted(const QVariant &value, int width)
{
    return ProgrammingBodies::toWire(value.toString()).leftJustified(width, ' ', true);
}

// Flags of columns [first, first + count) of a row, in column order.
QByteArray flags(const QSqlRecord &row, int first, int count, QByteArray (*write)(const QVariant &) = flag)
{
    QByteArray out;
    for (int c = first; c < first + count; ++c)
        out += write(row.value(c));
    return out;
}

// Appends one body per record in the order of all(). all() reads m_boards first because
// classOfService needs it.
class Reader {
public:
    explicit Reader(QSqlDatabase &db) : m_db(db) {}

    QList<ProgrammingBody> all()
    {
        m_boards = firstRow(m_db, QStringLiteral("Config")).value(QStringLiteral("System_Config")).toInt();
        add("X" + QByteArray::number(m_boards), QStringLiteral("configuration"));
        events();
        groups();
        weekdays();
        stations();
        options();
        add("M" + flags(firstRow(m_db, QStringLiteral("Bgm")), 0, 16, inverted), QStringLiteral("background music"));
        add("N" + flags(firstRow(m_db, QStringLiteral("EmergencyPG")), 0, 16), QStringLiteral("emergency tones"));
        add("K" + flags(firstRow(m_db, QStringLiteral("TonesPG")), 0, 16), QStringLiteral("time tones"));
        clock();
        classOfService();
        add("A", QStringLiteral("end of data"));
        return m_out;
    }

private:
    void add(const QByteArray &body, const QString &what) { m_out << ProgrammingBody{body, what}; }

    void events()
    {
        // Events go in schedule order, then start time, not rowid. Each body is columns 0 to 2 as
        // stored, column 3 as two digits, then 16 flags from columns 4 to 19.
        for (const QSqlRecord &e : rows(m_db, QStringLiteral("Event"), QStringLiteral("Schedule, StartTime"))) {
            add("E" + stored(e.value(0)) + stored(e.value(1)) + stored(e.value(2)) + lastTwo(e.value(3)) +
                    flags(e, 4, 16),
                QStringLiteral("event %1 of schedule %2").arg(e.value(1).toString(), e.value(0).toString()));
        }
    }

    void groups()
    {
        for (const QSqlRecord &g : rows(m_db, QStringLiteral("PageGroup")))
            add("G" + stored(g.value(0)) + flags(g, 1, 16),
                QStringLiteral("custom page group with dial code %1").arg(g.value(0).toString()));
    }

    void weekdays()
    {
        // For each weekday column 1 to 7, the last row in rowid order with that day set supplies
        // the schedule; the day gets "0" when no row has it set.
        const QList<QSqlRecord> days = rows(m_db, QStringLiteral("SchedDays"));
        for (int d = 1; d <= 7; ++d) {
            QByteArray schedule = "0";
            for (const QSqlRecord &row : days)
                if (isTrue(row.value(d)))
                    schedule = stored(row.value(0));
            add("W" + QByteArray::number(d) + schedule, QStringLiteral("weekday %1").arg(d));
        }
    }

    void stations()
    {
        // Station number as two digits, column 1 in 4 characters, column 2 in 15.
        for (const QSqlRecord &c : rows(m_db, QStringLiteral("Clid")))
            add("C" + lastTwo(c.value(0)) + fitted(c.value(1), 4) + fitted(c.value(2), 15),
                QStringLiteral("station %1").arg(c.value(0).toString()));
    }

    void options()
    {
        const QSqlRecord d = firstRow(m_db, QStringLiteral("DipSwitch"));
        // 13 inverted flags, then column 13 as a two-character code (0 gives "11", 1 gives "10", 2
        // gives "01", any other value adds nothing), then column 14 inverted.
        QByteArray body = "D" + flags(d, 0, 13, inverted);
        switch (d.value(13).toInt()) {
        case 0: body += "11"; break;
        case 1: body += "10"; break;
        case 2: body += "01"; break;
        default: break;
        }
        add(body + inverted(d.value(14)), QStringLiteral("system options"));
    }

    void clock()
    {
        const QSqlRecord c = firstRow(m_db, QStringLiteral("ClockDef"));
        // Trims, then pads a single character with a leading zero: " 5" gives "05"; an empty value
        // stays empty and longer values stay as they are.
        const auto twoDigits = [](const QVariant &v) {
            QByteArray t = stored(v).trimmed();
            return t.size() == 1 ? "0" + t : t;
        };
        add("I" + stored(c.value(QStringLiteral("Direction"))).trimmed() +
                stored(c.value(QStringLiteral("BCD_Type"))).trimmed() + twoDigits(c.value(QStringLiteral("ClockA"))) +
                twoDigits(c.value(QStringLiteral("ClockB"))) + flag(c.value(QStringLiteral("ClockEnabled"))),
            QStringLiteral("clocks"));
    }

    void classOfService()
    {
        // Groups beyond the boards present go as class 1 whatever is stored.
        const int lastGroup = 4 * (m_boards + 1);
        QByteArray body = "P";
        bool beyond = false;
        // Example: with m_boards 1, lastGroup is 8. The row whose Group is 8 still uses its stored
        // Service, and every row after it adds "1". If no row has that group, every row uses its
        // stored value.
        for (const QSqlRecord &row : rows(m_db, QStringLiteral("ClassService"))) {
            body += beyond ? QByteArray("1") : stored(row.value(QStringLiteral("Service")));
            if (row.value(QStringLiteral("Group")).toInt() == lastGroup)
                beyond = true;
        }
        add(body, QStringLiteral("class of service"));
    }

    // Borrowed: the connection must outlive the Reader.
    QSqlDatabase &m_db;
    int m_boards = 0;
    QList<ProgrammingBody> m_out;
};

} // namespace

// Characters below 0x80 and from 0xA0 to 0xFF pass through as their own byte. Any other character
// is looked up in the table, and the index i it is found at becomes byte 0x80 + i; zero entries
// never match. Anything unmatched becomes '?'. The loop works on UTF-16 units, so a character
// outside the BMP gives two '?'.
QByteArray ProgrammingBodies::toWire(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kHighControls[i] != 0 && kHighControls[i] == u)
                mapped = char(0x80 + i);
        out += mapped;
    }
    return out;
}

QList<ProgrammingBody> ProgrammingBodies::read(const QString &file, QString *error)
{
    // QSqlDatabase connections are named process-wide, so a counter gives each call its own name.
    // Relaxed ordering is enough because only uniqueness matters.
    static QAtomicInt serial;
    const QString name = QStringLiteral("strict-peer-%1").arg(serial.fetchAndAddRelaxed(1));
    QList<ProgrammingBody> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!db.open())
                throw ReadFailure(db.lastError().text().toStdString());
            out = Reader(db).all();
        } catch (const ReadFailure &failure) {
            if (error)
                *error = file + QStringLiteral(": ") + QString::fromStdString(failure.what());
            // Part of a read is never returned: any failure gives an empty list.
            out.clear();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}
