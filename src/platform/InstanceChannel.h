#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

// Hands a file from a second start of the tool to the one already running.
// The running tool listens on a local socket whose name is derived from the
// user and the application folder, so two users, or one user with two
// application folders, never reach each other's tool. A second start with a
// file sends the file's path and ends once the running tool has taken it.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // The socket name for an application folder: the user's id and a hash of
    // the folder's canonical path (short enough for any socket path).
    static QString serverName(const QString &appDir);

    // Starts listening; a socket left by a tool that ended without closing
    // it is replaced (the caller holds the application folder's lock, so no
    // other tool can be listening on it). false when the socket cannot be made.
    bool listen(const QString &name);
    QString errorString() const;

    // Sends file to the tool listening on name; true once that tool has
    // acknowledged it. false when nothing listens or it does not answer in time.
    static bool handOver(const QString &name, const QString &file,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

signals:
    // A second start asked for this file to be opened.
    void fileReceived(const QString &file);

private:
    void onNewConnection();

    QLocalServer *m_server = nullptr;
};
