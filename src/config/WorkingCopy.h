#pragma once

#include "config/AtomicDatabaseWriter.h"
#include "config/FileIdentity.h"
#include "config/UnsavedMarker.h"

#include <QMetaObject>
#include <QString>

struct AppContext;

// The working database every editor works on, a copy of the user's file: its
// removal, and its writing back over a file. It remembers what the user's
// file held when it was last copied here or written from here, so that Save
// can tell another program's change from its own.
//
// While the copy holds changes not saved to the user's file (UnsavedChanges),
// a marker beside it says so, so that the start after a kill, a crash or a
// power loss can offer the changes back.
class WorkingCopy {
public:
    explicit WorkingCopy(AppContext &context);
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;

    QString path() const;

    // Deletes the copy, its journal and the marker before another file is
    // copied in; false when the copy could not be deleted.
    bool remove();
    // Deletes the copy and everything named after it (Close, a failed open).
    void discard();

    // Writes the copy over file by the atomic writer, so that file is always
    // the old one or the complete new one; the reason of a failure is logged.
    AtomicDatabaseWriter::Outcome writeTo(const QString &file);

    // The user's file as it is now is the one the copy came from.
    void rememberFile(const QString &resolvedPath) { m_fileRead = FileIdentity::of(resolvedPath); }
    // The copy belongs to no file (New, an import, Close).
    void forgetFile() { m_fileRead = {}; }
    // Another program changed the file since it was read or written here.
    bool changedOnDisk(const QString &resolvedPath) const { return m_fileRead.changedOnDisk(resolvedPath); }

    // Shut-down by a termination signal: what Close would have asked about
    // (changes, or a configuration never saved) stays for the next start,
    // which offers it back; anything else goes as Close removes it.
    void keepForNextStart();
    const UnsavedMarker &marker() const { return m_marker; }
    // Keeps no marker of unsaved work from now on.
    void keepNoUnsavedMarker();

    // Lets tests interrupt a save between its stages.
    void setSaveObserver(AtomicDatabaseWriter::Observer observer) { m_writer.setObserver(std::move(observer)); }

private:
    void unsavedChanged(bool unsaved);

    AppContext &m_context;
    AtomicDatabaseWriter m_writer;
    UnsavedMarker m_marker;
    // What the user's file (CurrentFileName) held when it was last copied to
    // the copy or written from it; unknown for a new configuration.
    FileIdentity m_fileRead;
    QMetaObject::Connection m_followingUnsaved;
};
