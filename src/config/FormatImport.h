#pragma once

#include <QString>

struct AppContext;

// Brings a configuration of an older format into a database of the current
// one (a copy of the template): every table of the source is copied into the
// table of the same name column by column by position, all or nothing. A table
// whose column count differs is refused with "Invalid Database".
class FormatImport {
public:
    enum class Result { Imported, ColumnMismatch, Failed };

    explicit FormatImport(AppContext &context) : m_context(context) {}

    Result ImportData(const QString &source, const QString &target);

private:
    void log(int number, const QString &description, const QString &procedure);

    AppContext &m_context;
};
