/*
 * Keeps the working database at TempDbPath and the unsaved marker beside it in step with the
 * application's state. The constructor ties the marker to the unsavedChangesChanged signal, so any
 * window that sets or clears UnsavedChanges writes or removes the marker. writeTo copies the
 * working database over the user's file through the atomic writer and, on success, records that
 * file's identity for later changedOnDisk checks. remove and discard delete the copy, and
 * keepForNextStart decides at a signal shut-down whether the copy stays for the next start.
 */
#include "config/WorkingCopy.h"

#include "config/LifecycleSupport.h"
#include "core/AppContext.h"

#include <QFile>

using namespace LifecycleSupport;

WorkingCopy::WorkingCopy(AppContext &context) : m_context(context), m_marker(context.paths.UnsavedMarkerPath())
{
    // Whichever window marks the configuration changed, the marker follows.
    m_followingUnsaved = QObject::connect(&m_context.state.events(), &AppStateEvents::unsavedChangesChanged,
                                          [this](bool unsaved) { unsavedChanged(unsaved); });
}

WorkingCopy::~WorkingCopy()
{
    // The connected lambda captures this, so disconnecting here keeps a later signal from reaching
    // a destroyed object.
    keepNoUnsavedMarker();
}

void WorkingCopy::keepNoUnsavedMarker()
{
    QObject::disconnect(m_followingUnsaved);
}

QString WorkingCopy::path() const
{
    return m_context.paths.TempDbPath();
}

bool WorkingCopy::remove()
{
    const QString work = path();
    // When the copy itself cannot be deleted, its journal files and the marker are left in place
    // too.
    if (!m_context.files.fcnRemoveFile(work))
        return false;
    // A journal left by a crash would be rolled into the next copy; it goes with the file.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(work + QLatin1String(suffix));
    m_marker.remove();
    return true;
}

void WorkingCopy::discard()
{
    // The marker (~TEMP.unsaved) goes with the copy.
    m_context.files.RemoveFile(m_context.paths.file(QStringLiteral("~temp.*")));
}

AtomicDatabaseWriter::Outcome WorkingCopy::writeTo(const QString &file)
{
    // The resolved path is both written and remembered, so the stored identity matches the
    // resolved path later given to changedOnDisk.
    const QString resolved = FileOps::resolve(file);
    const auto outcome = m_writer.write(path(), resolved);
    if (outcome != AtomicDatabaseWriter::Outcome::Written)
        log(m_context, ErrNo::PathFileAccessError, file + QStringLiteral(": ") + m_writer.lastError(),
            QStringLiteral("SaveWorkingDatabase"));
    else // the tool's own write is not another program's change
        rememberFile(resolved);
    return outcome;
}

void WorkingCopy::unsavedChanged(bool unsaved)
{
    // Clearing the flag removes the marker even when no configuration is open.
    if (!unsaved) {
        m_marker.remove();
        return;
    }
    // The marker records CurrentFileName; a failure is only logged, and the flag stays as it is.
    if (m_context.state.configurationOpen() && !m_marker.write(m_context.state.CurrentFileName))
        log(m_context, ErrNo::PathFileAccessError,
            QStringLiteral("cannot write ") + m_context.paths.UnsavedMarkerPath(), QStringLiteral("UnsavedChanges"));
}

void WorkingCopy::keepForNextStart()
{
    AppState &state = m_context.state;
    if (!state.configurationOpen())
        return;
    // A configuration still named untitled() is kept even without changes, since it was never
    // saved anywhere.
    if (state.UnsavedChanges || state.CurrentFileName == state.untitled()) {
        if (!m_marker.write(state.CurrentFileName))
            log(m_context, ErrNo::PathFileAccessError,
                QStringLiteral("cannot write ") + m_context.paths.UnsavedMarkerPath(),
                QStringLiteral("shutDownWithoutQuestions"));
        return;
    }
    discard();
}
