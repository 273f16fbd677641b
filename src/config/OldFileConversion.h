#pragma once

#include <QString>

struct AppContext;
class OpenSteps;
class WorkingCopy;

// Open's conversion of a configuration file of an older format: the question,
// the import into the working copy, the backup "OLD" copy and the converted
// file written over the old one. Nothing replaces the user's file unless the
// converted copy is sound.
class OldFileConversion {
public:
    OldFileConversion(AppContext &context, WorkingCopy &copy, OpenSteps &steps)
        : m_context(context), m_copy(copy), m_steps(steps)
    {
    }

    // Asks whether to convert file, and converts it: true when the working
    // copy holds the converted configuration and file has been replaced by
    // it; false when the user declined, or was told why it cannot be.
    bool convert(const QString &file);
    // With a configuration open, before it is closed for file: true (the user
    // has been told) when file cannot be converted (read-only, not whole).
    bool refusedBeforeClose(const QString &file);

    // Converts file into the working copy, leaving file as it is; false (the
    // user has been told) when the file or the converted copy is not sound.
    bool ConvertToWorkingDatabase(const QString &file);

private:
    bool refusedAsReadOnly(const QString &file);

    AppContext &m_context;
    WorkingCopy &m_copy;
    OpenSteps &m_steps;
};
