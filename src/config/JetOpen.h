#pragma once

#include "config/ValueCheck.h"

#include <QList>
#include <QString>

struct AppContext;

// Open's import of a Jet (Access) configuration file: its tables are read into
// a fresh copy of the template, which opens as a new, untitled configuration.
// The Jet file itself is only read. What the import changed or could not take
// is kept for the reports that follow the open.
class JetOpen {
public:
    explicit JetOpen(AppContext &context) : m_context(context) {}

    // Imports file into work (the working database, or a scratch copy): "" when
    // work holds the file's configuration, else the message that refuses it
    // (already logged).
    QString importInto(const QString &file, const QString &work);
    // Imports file into the working database (the command line): false (the
    // user has been told what is missing or wrong) when the file is refused or
    // the imported copy is not sound.
    bool ImportJetToWorkingDatabase(const QString &file);
    // Asks whether to import file into a new, untitled configuration.
    bool confirm(const QString &file);

    // After an import: lists what the board rules cleared because the file's
    // board count cannot hold it (nothing when there was nothing to clear).
    void reportImportCleared();
    // After an import: lists what the import did not take as the file holds it
    // and the values of the working database the controller cannot take, as
    // the value check of a send lists them. True when there were any.
    bool ReportImportedValues();

private:
    AppContext &m_context;
    QString m_importCleared; // the message of reportImportCleared, until shown
    // What the last import did not take as the file holds it, for ReportImportedValues.
    QList<ValueCheck::Problem> m_importNotes;
};
