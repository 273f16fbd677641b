#pragma once

#include "store/StoreFiles.h"

#include <QString>

#include <optional>

class FileCommands;
class StoreContext;
class StoreStart;
struct AppContext;

// The open configuration's way back to the team store: the upload on Save,
// based on the version the file came from (so that a save made elsewhere in
// between is refused, never overwritten, and Save As is offered), the release
// of the check-out on Close, and Check In.
class StoreUpload {
public:
    StoreUpload(StoreContext &context, StoreStart &start);

    // After a Save or Save As that wrote the file (before: the file open before it).
    void saved(const QString &before);
    // After a Close that closed entry's file.
    void closed(const std::optional<StoreFiles::Entry> &entry);
    // File > Check In: saves (asked) and uploads the open configuration,
    // releases its check-out and keeps it open read-only.
    bool checkIn();

private:
    enum class Upload { Done, Waiting, Conflict, Refused };
    // Uploads entry's file when it holds saved work the store has not had.
    Upload upload(StoreFiles::Entry entry, bool offerSaveAs);
    void release(StoreFiles::Entry entry);

    StoreContext &m_ctx;
    StoreStart &m_start;
    AppContext &m_context;
    FileCommands &m_files;
    StoreFiles &m_records;
    const QString &m_holder;
};
