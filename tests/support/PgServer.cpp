/*
 * Runs a private PostgreSQL server for tests in a temporary folder: the constructor installs the
 * signal and exit hooks, then initialise() writes the password files, runs initdb, appends
 * settings to postgresql.conf, starts the server with pg_ctl and creates the database and roles
 * through psql. The file-local array of atomic pids is the state shared between start()/stop() and
 * the signal handler, so a dying test program can still shut down every postmaster it started.
 * When the test runs as root, server commands go through runuser as the postgres user.
 */
#include "PgServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUrl>

#include <atomic>
#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// installed() checks for pg_ctl here, and bin() builds every program path from it.
const QString kBinDir = QStringLiteral("/usr/lib/postgresql/15/bin");
// Each login gets a line in the password file; postgres is the superuser made by initdb, the
// others are created in initialise().
const QStringList kLogins = {QStringLiteral("postgres"), QStringLiteral("tech1"), QStringLiteral("tech2"),
                             QStringLiteral("office1"), QStringLiteral("admin1")};

// The postmasters running, for the signal handler: it may only read plain
// values, so the pids sit in a fixed array of atomics.
constexpr int kMaxServers = 8;
std::atomic<pid_t> runningPostmasters[kMaxServers];
// Indexed by signal number; holds the action that was in place before this file's handler, so the
// handler can restore it and re-raise.
struct sigaction previousActions[NSIG];

// exchange(0) clears each slot as it is read, so a pid is signalled at most once even if a signal
// handler and the exit hook both run.
void stopPostmastersNow()
{
    for (auto &pid : runningPostmasters) {
        const pid_t running = pid.exchange(0);
        if (running > 0)
            ::kill(running, SIGQUIT); // immediate shutdown: the postmaster ends its children and exits
    }
}

// Restoring the earlier action and raising again lets the process end the way that signal would
// have ended it without this handler.
void onFatalSignal(int signal)
{
    stopPostmastersNow();
    ::sigaction(signal, &previousActions[signal], nullptr);
    ::raise(signal);
}

// Installing twice would record onFatalSignal itself as the previous action, so re-raising would
// call it again; the flag allows one install per process.
void installStopOnSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND puts the default action back on entry to the handler.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, &previousActions[signal]);
    }
    // Covers a normal exit where no destructor has stopped the server.
    std::atexit(stopPostmastersNow);
}

// Takes the first empty slot; with all eight slots full the pid is not recorded and no signal will
// stop that server.
void remember(pid_t pid)
{
    for (auto &slot : runningPostmasters) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, pid))
            return;
    }
}

// Clears every slot holding pid; a pid of 0 changes nothing.
void forget(pid_t pid)
{
    for (auto &slot : runningPostmasters) {
        pid_t expected = pid;
        slot.compare_exchange_strong(expected, 0);
    }
}

// Binding port 0 makes the system pick a free port; the probe closes on return so the server can
// use it. Since listen_addresses is empty, the number only names the Unix socket file. 54321 is
// used only when the probe cannot listen.
int freePort()
{
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 0))
        return probe.serverPort();
    return 54321;
}

// Recurses depth-first and stops at the first chown that fails; Hidden includes dot files.
bool chownTree(const QString &path, uid_t uid, gid_t gid)
{
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return false;
    if (QFileInfo(path).isDir())
        for (const QString &entry : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (!chownTree(path + QLatin1Char('/') + entry, uid, gid))
                return false;
    return true;
}

pid_t postmasterPid(const QString &dataDir)
{
    QFile file(dataDir + QStringLiteral("/postmaster.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The first line of postmaster.pid is the postmaster's pid; an unreadable file or non-numeric
    // text gives 0.
    return static_cast<pid_t>(file.readLine().trimmed().toLong());
}

} // namespace

PgServer::PgServer() : m_dir(QDir::tempPath() + QStringLiteral("/linnet-pg-XXXXXX"))
{
    installStopOnSignals();
    // Only initialise() decides ok(); any failure leaves its reason in m_error.
    m_ok = initialise();
}

PgServer::~PgServer()
{
    stop();
}

PgServer &PgServer::shared()
{
    // Built on first call and destroyed at program exit, where the destructor stops the server.
    static PgServer server;
    return server;
}

bool PgServer::installed()
{
    return QFileInfo(kBinDir + QStringLiteral("/pg_ctl")).isExecutable();
}

QString PgServer::bin(const QString &program) const
{
    return kBinDir + QLatin1Char('/') + program;
}

QString PgServer::dataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString PgServer::passFile() const
{
    return m_dir.filePath(QStringLiteral("pgpass"));
}

// For a folder named linnet-pg-Ab12Cd, the text after the last '-' is Ab12Cd, so tech1's password
// is pw-tech1-Ab12Cd.
QString PgServer::password(const QString &login) const
{
    // Fixed per folder, so every program that reads the password file agrees.
    return QStringLiteral("pw-%1-%2").arg(login, QFileInfo(m_dir.path()).fileName().section(QLatin1Char('-'), -1));
}

QString PgServer::conninfo(const QString &login, const QString &database) const
{
    // A host that is a directory makes libpq connect through the Unix socket in it; the password
    // comes from PGPASSFILE.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(m_dir.path()).arg(m_port).arg(database, login);
}

QString PgServer::uri(const QString &login, const QString &database) const
{
    // The folder path is percent-encoded because its slashes sit inside a query value; the empty
    // host before "/" leaves the host to the query.
    return QStringLiteral("postgresql://") + login + QStringLiteral("@/") + database + QStringLiteral("?host=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_dir.path())) + QStringLiteral("&port=") +
           QString::number(m_port);
}

bool PgServer::runAsServerUser(const QStringList &command, QString *output, int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asPostgres)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command);
    else
        process.start(command.first(), command.mid(1));
    // On timeout the process is killed and waited on so no child outlives the call.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(3000);
        m_error = command.first() + QStringLiteral(" did not finish");
        return false;
    }
    const QString said = QString::fromLocal8Bit(process.readAll());
    if (output)
        *output = said;
    // A crash and a non-zero exit both fail, with the merged output kept in the error.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = command.first() + QStringLiteral(" failed: ") + said;
        return false;
    }
    return true;
}

bool PgServer::initialise()
{
    if (!installed()) {
        m_error = QStringLiteral("PostgreSQL 15 is not installed (%1)").arg(kBinDir);
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_port = freePort();

    // initdb reads the superuser's password from this file through --pwfile.
    QFile superPassword(m_dir.filePath(QStringLiteral("superuser-password")));
    if (!superPassword.open(QIODevice::WriteOnly))
        return false;
    superPassword.write(password(QStringLiteral("postgres")).toUtf8() + '\n');
    superPassword.close();

    // The password file is read by libpq in this program (as whoever runs it)
    // and must be private to that user, or libpq ignores it.
    QFile passwords(passFile());
    if (!passwords.open(QIODevice::WriteOnly))
        return false;
    for (const QString &login : kLogins)
        passwords.write(QStringLiteral("*:*:*:%1:%2\n").arg(login, password(login)).toUtf8());
    passwords.close();
    passwords.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set in this process's environment, so libpq here and the psql children started later find
    // the passwords.
    qputenv("PGPASSFILE", QFile::encodeName(passFile()));

    // The server refuses to run as root, so the data folder must belong to the postgres user.
    if (::geteuid() == 0) {
        const passwd *user = ::getpwnam("postgres");
        if (!user) {
            m_error = QStringLiteral("running as root and there is no postgres user to run the server as");
            return false;
        }
        m_asPostgres = true;
        // The folder and the superuser's password file go to the server's
        // user; the password file of the logins stays root's.
        if (!chownTree(m_dir.path(), user->pw_uid, user->pw_gid) ||
            ::chown(QFile::encodeName(passFile()).constData(), 0, 0) != 0) {
            m_error = QStringLiteral("cannot hand the temporary folder to postgres");
            return false;
        }
    }

    // scram-sha-256 makes every connection, the superuser's included, need a password; --no-sync
    // skips flushing to disk.
    if (!runAsServerUser({bin(QStringLiteral("initdb")), QStringLiteral("-D"), dataDir(), QStringLiteral("-U"),
                          QStringLiteral("postgres"), QStringLiteral("--auth=scram-sha-256"),
                          QStringLiteral("--pwfile=") + superPassword.fileName(), QStringLiteral("-E"),
                          QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
                          QStringLiteral("--no-instructions")}))
        return false;

    QFile config(dataDir() + QStringLiteral("/postgresql.conf"));
    if (!config.open(QIODevice::Append))
        return false;
    // Appended after initdb's defaults, so these later entries are the ones the server uses; the
    // empty listen_addresses leaves only the socket in the folder.
    config.write(QStringLiteral("\nlisten_addresses = ''\n"
                                "unix_socket_directories = '%1'\n"
                                "port = %2\n"
                                "fsync = off\n"
                                "synchronous_commit = off\n"
                                "full_page_writes = off\n"
                                "max_connections = 60\n"
                                "shared_buffers = 64MB\n")
                     .arg(m_dir.path())
                     .arg(m_port)
                     .toUtf8());
    config.close();

    if (!start())
        return false;

    QString setup = QStringLiteral("CREATE DATABASE linnet;\n"
                                   "CREATE ROLE linnet_technician NOLOGIN;\n"
                                   "CREATE ROLE linnet_office NOLOGIN;\n"
                                   "CREATE ROLE linnet_admin NOLOGIN;\n");
    const QList<QPair<QString, QString>> members = {{QStringLiteral("tech1"), QStringLiteral("linnet_technician")},
                                                    {QStringLiteral("tech2"), QStringLiteral("linnet_technician")},
                                                    {QStringLiteral("office1"), QStringLiteral("linnet_office")},
                                                    {QStringLiteral("admin1"), QStringLiteral("linnet_admin")}};
    for (const auto &[login, role] : members)
        setup += QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3;\n").arg(login, password(login), role);
    // Runs against the postgres database, since linnet is created by this same script.
    return psql(setup, QStringLiteral("postgres"));
}

bool PgServer::psql(const QString &sql, const QString &database)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips any psqlrc, -f - reads the script from standard input, and ON_ERROR_STOP=1 makes
    // the first failing statement end psql with a non-zero exit.
    process.start(bin(QStringLiteral("psql")),
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                   QStringLiteral("-d"), conninfo(QStringLiteral("postgres"), database), QStringLiteral("-f"),
                   QStringLiteral("-")});
    process.write(sql.toUtf8());
    // Closing standard input tells psql the script has ended; without it psql would wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(3000);
        m_error = QStringLiteral("psql did not finish");
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("psql failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

QString PgServer::freshDatabase()
{
    // The counter gives linnet_1, linnet_2 and so on; it advances even when creation fails, so a
    // name is never reused.
    const QString name = QStringLiteral("linnet_%1").arg(++m_databases);
    if (!psql(QStringLiteral("CREATE DATABASE %1;").arg(name), QStringLiteral("postgres")))
        return QString();
    return name;
}

bool PgServer::start()
{
    if (m_running)
        return true;
    // -w waits until the server accepts connections, for up to 60 seconds; the 90-second process
    // timeout leaves pg_ctl room to finish its own wait.
    if (!runAsServerUser({bin(QStringLiteral("pg_ctl")), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"),
                          m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                          QStringLiteral("60"), QStringLiteral("start")},
                         nullptr, 90000))
        return false;
    m_running = true;
    // pg_ctl -w has returned by now, so postmaster.pid exists and names the running postmaster.
    remember(postmasterPid(dataDir()));
    return true;
}

bool PgServer::stop()
{
    if (!m_running)
        return true;
    // Read before stopping, because shutdown removes postmaster.pid.
    const pid_t pid = postmasterPid(dataDir());
    const bool stopped =
        runAsServerUser({bin(QStringLiteral("pg_ctl")), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
                         QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    // If pg_ctl's fast shutdown fails, SIGQUIT makes the postmaster exit immediately.
    if (!stopped && pid > 0)
        ::kill(pid, SIGQUIT);
    forget(pid);
    // Cleared even when stopping failed, so a second stop() returns true without trying again.
    m_running = false;
    return stopped;
}
