#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class FileCommands;
class InstanceChannel;
class QWidget;

// Files handed over by a second start of the tool (a file manager's "Open"
// while the tool runs). Each opens as File > Open opens a file, through
// FileCommands::OpenDatabase: a file that cannot be opened (missing, not a
// configuration, a Jet file that cannot be imported) is refused with its own
// message and the open configuration stays as it is; otherwise the open
// configuration is closed first, with Close's question. A file arriving while the tool is busy (a transfer, a
// modem dial, a dialog or message box waiting for an answer) waits until it
// is free, so that nothing the user is in the middle of is interrupted.
class ToolHandOver : public QObject {
public:
    // busy: the tool is in the middle of something the open must not interrupt.
    ToolHandOver(InstanceChannel &channel, QWidget &mainWindow, FileCommands &files, std::function<bool()> busy);

    // Files received and not yet opened, oldest first.
    const QStringList &pending() const { return m_pending; }

private:
    void receive(const QString &file);
    void openPending();

    QWidget &m_mainWindow;
    FileCommands &m_files;
    std::function<bool()> m_busy;
    QStringList m_pending;
    QTimer m_retry;
};
