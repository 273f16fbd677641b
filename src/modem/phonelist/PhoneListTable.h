#pragma once

#include <QList>
#include <QString>

#include <memory>

class Database;
class ErrorLog;

// One entry of a phone or modem-command list: a description and its value (a
// phone number or a modem command). A Null field reads as "".
struct PhoneEntry {
    qint64 rowId = 0;
    QString description;
    QString value;
};

// A list of description/value pairs kept in one table of a small database in
// the application folder (the phone list "phonelst" and the modem-command list
// "modem"). Entries are numbered 1..N in list order (description, then value),
// the row numbers of the list window's grid. Every statement uses bound
// parameters, so typed text is stored exactly, quotes included. Failures are
// logged with the list window's name and the procedure given, and return false.
class PhoneListTable {
public:
    explicit PhoneListTable(ErrorLog &log);
    ~PhoneListTable();
    PhoneListTable(const PhoneListTable &) = delete;
    PhoneListTable &operator=(const PhoneListTable &) = delete;

    // Opens the database file, closing one already open; false (logged under
    // procedure) when the file is missing or no database.
    bool open(const QString &path, const QString &procedure);
    void close();
    bool isOpen() const;

    // The table and its two stored columns (description, value).
    void setTable(const QString &table, const QString &descriptionField, const QString &valueField);

    // Reads the entries again; on failure (logged under procedure) the list is empty.
    bool requery(const QString &procedure);
    const QList<PhoneEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    // Entry row (1..N); an empty entry outside.
    PhoneEntry entry(int row) const;

    // Gives every entry whose value is oldValue the new description and value.
    bool UpdatePhoneList(const QString &oldValue, const QString &description, const QString &value);
    // Adds an entry, or fills the entry when the list holds exactly one and
    // both its fields are empty (what deleting the only entry leaves).
    bool InsertNewPhone(const QString &description, const QString &value);
    // Deletes the first entry with this value and description; the only entry
    // of the list is blanked instead, so the table always keeps one row.
    bool deleteEntry(const QString &description, const QString &value);

    // The first row (1..N) whose value equals value exactly (letter case
    // counts), 0 when none does.
    int FindRow(const QString &value) const;

    // The row to select after row removedRow was deleted and rowsLeft entries
    // remain: the same row number, or the last row when it no longer exists.
    static int rowAfterDelete(int removedRow, int rowsLeft);

    static const QString kFormName;

private:
    bool exec(const QString &sql, const QVariantList &binds, const QString &procedure);
    void logError(const QString &procedure, const QString &description, int number);

    ErrorLog &m_log;
    std::unique_ptr<Database> m_db;
    QString m_table;
    QString m_descriptionField;
    QString m_valueField;
    QList<PhoneEntry> m_entries;
};
