#pragma once

#include "core/BusyState.h"

#include <QObject>
#include <QString>

// What changes in the application state, as signals: the configuration's
// unsaved changes, the open file, the editors' uncommitted changes and, from
// those, whether Save has something to do; and what the tool is busy with.
// The main window's Save item and status bar follow them, and so does the
// file lifecycle's marker of unsaved work; nobody reads the state again on a
// timer.
class AppStateEvents : public QObject {
    Q_OBJECT
signals:
    void unsavedChangesChanged(bool unsaved);
    void currentFileChanged(const QString &file);
    void uncommittedEditsChanged(bool uncommitted);
    void saveEnabledChanged(bool enabled);
    void busyChanged(BusyState busy);
};
