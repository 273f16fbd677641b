#pragma once

// A PostgreSQL 15 server of the test program's own: initdb into a temporary
// folder, pg_ctl on a Unix socket in that folder (no TCP: listen_addresses is
// empty), run as the "postgres" system user when the test runs as root, since
// the server refuses root. It has a database "linnet" and four logins with
// passwords: tech1 and tech2 (members of linnet_technician), office1
// (linnet_office) and admin1 (linnet_admin); the superuser "postgres" owns the
// database. The passwords are in a password file in the folder, which the
// server sets as PGPASSFILE, so a connection string names no password.
//
// The server stops when the object goes, at exit, and when the program dies
// of a signal (a failed assertion's abort, a crash, Ctrl+C), so a failing test
// leaves no server running.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PgServer {
public:
    // Starts a fresh server; ok() says whether it runs, error() why not.
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // The one server of a test program: started on first use, stopped at exit.
    static PgServer &shared();
    // Whether PostgreSQL 15's programs are installed here.
    static bool installed();

    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }

    // libpq's connection string of a login ("postgres" is the superuser) to
    // database (by default "linnet"), with no password in it.
    QString conninfo(const QString &login, const QString &database = QStringLiteral("linnet")) const;
    // The same as a postgresql:// URI.
    QString uri(const QString &login, const QString &database = QStringLiteral("linnet")) const;
    QString password(const QString &login) const;
    QString socketDir() const { return m_dir.path(); }
    int port() const { return m_port; }
    QString passFile() const;

    // Makes a new empty database owned by the superuser and returns its name,
    // so that each test can start from an empty store on the one server.
    QString freshDatabase();
    // Runs SQL as the superuser through psql, stopping at the first error;
    // false with the error in error().
    bool psql(const QString &sql, const QString &database = QStringLiteral("linnet"));

    // Stops the server (as a server that goes away would, closing every
    // connection) and starts it again on the same socket and data.
    bool stop();
    bool start();
    bool running() const { return m_running; }

private:
    bool initialise();
    bool runAsServerUser(const QStringList &command, QString *output = nullptr, int timeoutMs = 60000);
    QString bin(const QString &program) const;
    QString dataDir() const;

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_ok = false;
    bool m_running = false;
    bool m_asPostgres = false;
    int m_databases = 0;
    QString m_error;
};
