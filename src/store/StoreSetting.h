#pragma once

#include <QString>

class AppPaths;

// The team store the application folder uses: a PostgreSQL connection string
// in settings.ini ("" for none, and then the tool works as it does without
// one). A password never goes there: libpq reads it from ~/.pgpass,
// PGPASSFILE or a service file, so a string holding one is refused.
//   [Linnet Tools]
//   SiteStore=postgresql://tech1@office.example.com/linnet?sslmode=verify-full
class StoreSetting {
public:
    // The setting, read whole however long (certificate paths make it long).
    static QString read(const AppPaths &paths);
    // Why conninfo cannot be kept ("" when it can): it holds a password.
    static QString refusal(const QString &conninfo);
    // Writes conninfo (trimmed; "" for none); false when it is refused or
    // settings.ini cannot be written (error says which).
    static bool write(const AppPaths &paths, const QString &conninfo, QString *error);

    // What a test of conninfo found: connected, the schema's version, the
    // login's role and the count of sites; or exactly why not.
    struct Probe {
        bool connected = false;
        QString text;
    };
    static Probe probe(const QString &conninfo, int timeoutSeconds = 5);

    // The name the tool gives itself on the server (the audit's host column).
    static QString applicationName();
};
