#include "ConfigFuzzInput.h"

#include "config/ValidityCheck.h"
#include "config/ValueCheck.h"
#include "core/AppState.h"
#include "core/ErrorLog.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordSenders.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"

#include "MemoryWorkingCopy.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <vector>

namespace {
// Acknowledges every body and keeps it.
class AcceptingLink : public TransferLink {
public:
    bool Send_Msg(const QString &body) override
    {
        bodies << body;
        return true;
    }
    void writeCommLog(const QString &line) override { log << line; }
    void setExceptionsOccurred() override {}
    QStringList bodies, log;
};

// Reads the edit script: each step takes what it needs from the front.
class Script {
public:
    Script(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_at >= m_size; }
    int byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int word() { return qint16(quint16(byte() << 8 | byte())); }
    QString text()
    {
        const int length = byte() % 24;
        QString t;
        for (int i = 0; i < length; ++i) {
            const int b = byte();
            // Mostly the code page's characters, now and then one beyond it.
            t += b == 0xFF ? QChar(0x2603) : QChar(char16_t(b));
        }
        return t;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Binds the script's next value: a number, one of the small numbers most
// columns hold, a text, a fraction, or NULL.
void bindValue(sqlite3_stmt *statement, int index, Script &script)
{
    switch (script.byte() % 5) {
    case 0: sqlite3_bind_int(statement, index, script.word()); break;
    case 1: sqlite3_bind_int(statement, index, script.byte() % 4); break;
    case 2: {
        const QString text = script.text();
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case 3: sqlite3_bind_double(statement, index, double(script.word()) / 7.0); break;
    default: sqlite3_bind_null(statement, index);
    }
}

// The edits of a script: cells set, events added, events deleted. They run on
// SQLite directly, through statements prepared once, so they neither fill the
// tool's statement cache nor allocate per input (an input that leaves more
// blocks allocated than it found makes libFuzzer run it again in search of a
// leak).
class Edits {
public:
    explicit Edits(MemoryWorkingCopy &working)
    {
        Database &db = working.connection();
        const auto names = db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        for (const QVariantList &n : names.value_or(QList<QVariantList>{})) {
            const QString table = Database::quoted(n.value(0).toString());
            const auto info = db.rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {n.value(0)});
            for (const QVariantList &c : info.value_or(QList<QVariantList>{}))
                if (sqlite3_stmt *update = working.prepare(
                        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1 ORDER BY "
                                       "rowid LIMIT 1 OFFSET ?)")
                            .arg(table, Database::quoted(c.value(0).toString()))))
                    m_updates.push_back(update);
        }
        m_insertEvent =
            working.prepare(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1) "
                                           "VALUES (?, ?, ?, ?, ?)"));
        m_deleteEvent =
            working.prepare(QStringLiteral("DELETE FROM Event WHERE rowid = (SELECT rowid FROM Event ORDER BY "
                                           "rowid LIMIT 1 OFFSET ?)"));
    }
    ~Edits()
    {
        for (sqlite3_stmt *update : m_updates)
            sqlite3_finalize(update);
        sqlite3_finalize(m_insertEvent);
        sqlite3_finalize(m_deleteEvent);
    }
    Edits(const Edits &) = delete;
    Edits &operator=(const Edits &) = delete;

    bool ok() const { return !m_updates.empty() && m_insertEvent && m_deleteEvent; }

    // Up to 64 edits. One that fails (a constraint, a type the column
    // refuses) leaves the file as it was, and the next one runs.
    void apply(Script &script)
    {
        for (int steps = 0; !script.atEnd() && steps < 64; ++steps) {
            switch (script.byte() % 4) {
            case 0:
            case 1: {
                sqlite3_stmt *update = m_updates[std::size_t(script.byte()) % m_updates.size()];
                bindValue(update, 1, script);
                sqlite3_bind_int(update, 2, script.byte() % 100);
                run(update);
                break;
            }
            case 2:
                for (int k = 1; k <= 5; ++k)
                    bindValue(m_insertEvent, k, script);
                run(m_insertEvent);
                break;
            default: sqlite3_bind_int(m_deleteEvent, 1, script.byte()); run(m_deleteEvent);
            }
        }
    }

private:
    static void run(sqlite3_stmt *statement)
    {
        sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    std::vector<sqlite3_stmt *> m_updates;
    sqlite3_stmt *m_insertEvent = nullptr;
    sqlite3_stmt *m_deleteEvent = nullptr;
};

struct ConfigHarness {
    QTemporaryDir dir;
    ErrorLog log{dir.filePath(QStringLiteral("no-errors-database"))};
    // The copy of the template that each input edits, and its one connection.
    MemoryWorkingCopy working{QStringLiteral(LINNET_TEMPLATE_DIR "/DEFAULT"), QStringLiteral("linnet-fuzz-config")};
    Edits edits{working};
};
} // namespace

QString fuzzConfigInput(const std::uint8_t *data, std::size_t size)
{
    static ConfigHarness h;
    if (!h.working.ok() || !h.edits.ok() || !h.working.reset())
        return QStringLiteral("cannot prepare the working copy: ") + h.working.lastError();
    Database &db = h.working.connection();
    Script script(data, size);
    h.edits.apply(script);

    const ValidityCheck::Result validity = ValidityCheck::check(db);
    if (!validity.valid || !ValueCheck::check(db).isEmpty())
        return {}; // refused before anything is sent
    AppState state;
    state.ExpansionBoards = validity.expansionBoards;
    state.ClockBoard = validity.clockBoard;
    state.TotalEvents = validity.totalEvents;
    AcceptingLink link;
    TransferFlags flags;
    RecordSenders senders(db, state.ExpansionBoards, link, h.log, flags);
    for (const RecordType *step : RecordTypes::sendOrder())
        (senders.*step->send)();
    QStringList problems = link.log;
    if (flags.AbortSession || flags.RecordMissing)
        problems << QStringLiteral("a send the value check passed did not complete");
    for (const QString &body : link.bodies)
        if (const QString fault = RecordMessages::bodyFault(body); !fault.isEmpty())
            problems << fault + QStringLiteral(": ") + body;
    return problems.join(u"; ");
}
