#pragma once

#include <QString>
#include <QStringList>

class Database;

// Brings a configuration saved by an earlier release up to the current
// format, whose every table and column the template database holds: a table
// the file lacks is created as the template has it, with the template's rows;
// a column the file lacks is added with the template's default, and rows the
// template also has (by row number: the one-row tables and the fixed rows)
// take the template's value. Nothing the file holds is changed or removed,
// and tables the template does not know are left alone. Without this, a
// table added in a later release makes every older file fail the validity
// check and its Send stop on the missing table.
class SchemaUpgrade {
public:
    struct Result {
        bool ok = false;
        // What was added, one line each ("table X with 1 row", "column X.Y"),
        // in the template's order; empty when the file was current.
        QStringList added;
        QString error;
    };

    // Upgrades the database in place, all or nothing. The template is read
    // only; a missing template is an error, never an empty format.
    static Result apply(Database &db, const QString &templatePath);
};
