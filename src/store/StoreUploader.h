#pragma once

#include "store/StoreSync.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

class QThread;
struct AppContext;

// The tool's upload of the site history's queue to the team store: each run
// goes on a thread of its own, so that neither a transfer nor a window ever
// waits for the store, and one run at a time (a run asked for while one is
// under way follows it). While snapshots wait, it tries again on a timer. A
// store that cannot be reached is logged once per run of failures, with the
// reason and the store named without its password; nothing is shown but the
// count in the status bar.
class StoreUploader : public QObject {
    Q_OBJECT
public:
    // How a run is made; the tool's is StoreSync::run with the default
    // timeout (tests give their own).
    using Runner = std::function<StoreSync::Outcome(const QString &historyPath, const QString &conninfo)>;

    explicit StoreUploader(AppContext &context, Runner runner = {}, QObject *parent = nullptr);
    // Waits for a run under way: its upload ends with the store's commit or rollback.
    ~StoreUploader() override;

    // Starts a run now, or right after the one under way.
    void trigger();
    bool running() const { return m_thread != nullptr; }
    // How many snapshots waited after the last run (0 with no store set).
    int waiting() const { return m_waiting; }
    const QString &lastError() const { return m_lastError; }
    void setRetryInterval(std::chrono::milliseconds interval) { m_retry.setInterval(interval); }

    // "3 snapshots wait for the team store"; "" for none.
    static QString waitingText(int waiting);

signals:
    void waitingChanged(int waiting);
    // After each run (lastError() says why it failed, "" when it did not).
    void ran();

private:
    void finished(const StoreSync::Outcome &outcome, const QString &store);

    AppContext &m_context;
    Runner m_runner;
    QThread *m_thread = nullptr;
    StoreSync::Outcome m_outcome; // written by the run's thread, read after it ended
    bool m_again = false;
    QString m_failingStore; // the store whose failure was logged, until it is reached
    int m_waiting = 0;
    QString m_lastError;
    QTimer m_retry;
};
