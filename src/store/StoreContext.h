#pragma once

#include "platform/Prompter.h"
#include "store/SiteStore.h"
#include "store/StoreFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class FileCommands;
struct AppContext;

// What the team store's procedures share about the open configuration: the
// store of the settings and the connection to it, the record of the files
// taken from the store, the entry of the open file and the mark the window's
// title gets for it, and the messages, all under the store's title. The file
// commands given are those the menu uses, so that a Close or Save As asked
// for here goes through the store's commands too.
class StoreContext {
public:
    static const QString kTitle; // "Team Store"
    static const QString kCrLf;

    StoreContext(AppContext &context, FileCommands &files, QString holder);
    StoreContext(const StoreContext &) = delete;
    StoreContext &operator=(const StoreContext &) = delete;

    AppContext &app() const { return m_context; }
    FileCommands &files() const { return m_files; }
    const QString &holder() const { return m_holder; }
    StoreFiles &records() { return m_records; }

    // The store of the settings ("" for none), read at each use so that a
    // change in Tools > Team Store holds at once.
    QString store() const;
    // Connects to the store; false with the reason in error.
    bool connect(SiteStore &store, QString *error) const;

    // The entry of the open configuration, when it came from the store.
    std::optional<StoreFiles::Entry> openEntry() const;
    // What the main window's title adds for the open configuration ("" for none).
    QString captionMark() const;

    // Reloads the record of the store's files (a failure is logged).
    void refresh();
    void tell(const QString &text, Prompter::Icon icon) const;

    // A time as the messages show it.
    static QString when(const QDateTime &time);
    static std::optional<QByteArray> readFile(const QString &path);

private:
    AppContext &m_context;
    FileCommands &m_files;
    QString m_holder;
    StoreFiles m_records;
};
