/*
 * Keeps the simulated controller's programming in a database file inside m_dir, copied from a
 * template or from a loaded file. Incoming records are decoded from Windows-1252 and passed to
 * RecordReaders, which are built over ReceiveTables opened on that file. For R, RecordSenders
 * reads the file and hands each message to Send_Msg, which only collects it. The tables hold the
 * file open, so every step that replaces or copies the file closes them first and reopens them
 * afterwards.
 */
#include "SimProgramming.h"

#include "SimCore.h"
#include "config/AtomicDatabaseWriter.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"
#include "link/records/RecordTypes.h"
#include "platform/Database.h"
#include "platform/Windows1252.h"

#include <QFile>

const QByteArray SimProgramming::kNewerTypeMessage = QByteArrayLiteral("Y12");

// m_valid is false if the working directory failed or the template is not a configuration file.
SimProgramming::SimProgramming(const QString &templatePath)
    : m_template(templatePath), m_log(QString()) // nothing to log to: problems are kept in problems()
{
    m_dbPath = m_dir.filePath(QStringLiteral("programming"));
    m_valid = m_dir.isValid() && reset(m_template, nullptr);
}

SimProgramming::~SimProgramming()
{
    closeTables();
}

// Checks that the source opens and has rows in Clid before touching the working copy; on that
// failure the current copy stays and its tables are reopened.
bool SimProgramming::reset(const QString &source, QString *error)
{
    closeTables();
    {
        Database probe(source, Database::Mode::ReadOnly);
        if (!probe.isOpen() || !probe.rowCount(QStringLiteral("Clid"))) {
            if (error)
                *error = QStringLiteral("%1 is not a configuration file").arg(source);
            openTables();
            return false;
        }
    }
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(m_dbPath);
    if (!QFile::copy(source, m_dbPath)) {
        if (error)
            *error = QStringLiteral("cannot copy %1").arg(source);
        return false;
    }
    // Owner write is added so that a read-only source still gives a copy that records can be
    // stored into.
    QFile::setPermissions(m_dbPath, QFile::permissions(m_dbPath) | QFile::WriteOwner);
    Database db(m_dbPath);
    // The board count and the clock board come from the copy and default to 0 and false when the
    // rows are missing; records() passes the board count to the senders.
    m_state.ExpansionBoards = db.scalar(QStringLiteral("SELECT System_Config FROM Config")).value_or(0).toInt();
    m_state.ClockBoard = db.scalar(QStringLiteral("SELECT ClockEnabled FROM ClockDef")).value_or(0).toInt() != 0;
    openTables();
    return true;
}

void SimProgramming::openTables()
{
    m_tables = std::make_unique<ReceiveTables>(m_log);
    m_tables->Open_Tables(m_dbPath);
    // The readers are built over the tables and m_state, so closeTables destroys the readers
    // before the tables.
    m_readers = std::make_unique<RecordReaders>(*m_tables, m_state, *this, m_log);
}

void SimProgramming::closeTables()
{
    m_readers.reset();
    m_tables.reset();
}

bool SimProgramming::load(const QString &file, QString *error)
{
    return reset(file, error);
}

bool SimProgramming::save(const QString &file, QString *error)
{
    closeTables();
    // Renamed over the file once complete and on disk: the simulator killed at
    // any moment leaves the previous programming or the new one, never none.
    AtomicDatabaseWriter writer;
    const bool ok = writer.write(m_dbPath, file) == AtomicDatabaseWriter::Outcome::Written;
    if (!ok && error)
        *error = QStringLiteral("cannot write %1: %2").arg(file, writer.lastError());
    openTables();
    return ok;
}

bool SimProgramming::Send_Msg(const QString &body)
{
    m_collected << body;
    return true;
}

QList<QByteArray> SimProgramming::records()
{
    // senders is scoped so that its database closes before the collected bodies are encoded.
    m_collected.clear();
    {
        Database db(m_dbPath);
        TransferFlags flags;
        RecordSenders senders(db, m_state.ExpansionBoards, *this, m_log, flags);
        // The controller's own order: the configuration first, so the page
        // groups that follow are read with the right board count.
        for (const RecordType *type : RecordTypes::controllerOrder())
            (senders.*type->send)();
    }
    QList<QByteArray> bodies;
    for (const QString &body : std::as_const(m_collected))
        bodies << Windows1252::encode(body);
    return bodies;
}

void SimProgramming::store(const QByteArray &message)
{
    // The first byte picks the record type; an unknown letter, or a type without a reader, is
    // ignored.
    const RecordType *type = RecordTypes::find(message.front());
    if (type && type->read)
        (m_readers.get()->*type->read)(Windows1252::decode(message));
}

void SimProgramming::attach(SimCore &core)
{
    // A send starts from the default programming, as the tool's receive does.
    core.registerHandler('S', [this](SimCore &, const QByteArray &) {
        // S starts a send: earlier problems and programming are discarded in favour of the
        // template.
        m_problems.clear();
        reset(m_template, nullptr);
    });
    for (const RecordType &type : RecordTypes::all())
        if (type.read)
            core.registerHandler(type.letter, [this](SimCore &, const QByteArray &body) { store(body); });
    // Saves after each complete send, but only when --save gave a file.
    core.registerHandler('A', [this](SimCore &, const QByteArray &) {
        if (!m_saveFile.isEmpty())
            save(m_saveFile);
    });
    core.registerHandler('R', [this](SimCore &sim, const QByteArray &) {
        const QList<QByteArray> bodies = records();
        // Bodies [a, b, c] are queued as a, then the newer message, then b and c; a list with a
        // single body gets no newer message.
        for (qsizetype i = 0; i < bodies.size(); ++i) {
            // A newer controller's message, well formed but unknown to the tool,
            // right after the configuration.
            if (!m_newerMessage.isEmpty() && i == 1)
                sim.queueMessage(m_newerMessage);
            sim.queueMessage(bodies[i]);
        }
    });
}
