/*
 * Runs the upload of the site history's queue on a thread of its own and takes its outcome back on
 * the UI thread. trigger() reads the store setting and history path, then starts a QThread whose
 * only write is m_outcome. When the thread ends, the connected handler deletes it and hands the
 * outcome to finished(). finished() logs the first failure for a store, updates the waiting count
 * and emits ran(). It then either starts the run asked for meanwhile (m_again) or arms the retry
 * timer while snapshots still wait.
 */
#include "store/StoreUploader.h"

#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "platform/PgConnection.h"

#include <QThread>

namespace {
const QString kModule = QStringLiteral("StoreUploader");
constexpr auto kRetry = std::chrono::seconds(60);
} // namespace

StoreUploader::StoreUploader(AppContext &context, Runner runner, QObject *parent)
    : QObject(parent), m_context(context), m_runner(std::move(runner))
{
    // With no runner given, each run calls StoreSync::run.
    if (!m_runner)
        m_runner = [](const QString &historyPath, const QString &conninfo) {
            return StoreSync::run(historyPath, conninfo);
        };
    // Single-shot: only finished() re-arms the timer, and only while snapshots wait, so the
    // retries stop once the queue is empty.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetry);
    connect(&m_retry, &QTimer::timeout, this, &StoreUploader::trigger);
}

StoreUploader::~StoreUploader()
{
    // The run's lambda captures this and writes m_outcome, so the object must outlive the thread.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString StoreUploader::waitingText(int waiting)
{
    if (waiting <= 0)
        return {};
    if (waiting == 1)
        return QStringLiteral("1 snapshot waits for the team store");
    return QStringLiteral("%1 snapshots wait for the team store").arg(waiting);
}

void StoreUploader::trigger()
{
    // One run at a time: the request is remembered and finished() starts it once the current run
    // ends.
    if (m_thread) {
        m_again = true;
        return;
    }
    m_retry.stop();
    // Read here, on the UI thread: the setting may change in the Team Store
    // dialog between runs, and the run's thread reads no application state.
    const QString store = StoreSync::storeOf(m_context);
    const QString historyPath = SiteSnapshots::databasePath(m_context.paths);
    // No store set: no thread is started, and finished() gets an empty outcome, which clears the
    // count and the error.
    if (store.isEmpty()) {
        m_failingStore.clear();
        finished({}, store);
        return;
    }
    m_thread = QThread::create([this, historyPath, store] { m_outcome = m_runner(historyPath, store); });
    // With this as the context, the handler runs on this object's thread, after the run has
    // written m_outcome.
    connect(m_thread, &QThread::finished, this, [this, store] {
        // deleteLater, because the QThread is still emitting the signal being handled.
        m_thread->deleteLater();
        m_thread = nullptr;
        finished(m_outcome, store);
    });
    m_thread->start();
}

void StoreUploader::finished(const StoreSync::Outcome &outcome, const QString &store)
{
    if (!outcome.error.isEmpty()) {
        // A store that keeps failing is logged only once; a success clears m_failingStore, so the
        // next failure is logged again.
        if (m_failingStore != store)
            m_context.log.LogError(ErrNo::DatabaseError,
                                   QStringLiteral("%1 snapshot(s) wait: %2").arg(outcome.waiting).arg(outcome.error),
                                   kModule, kModule, QStringLiteral("run"));
        m_failingStore = store;
    } else {
        m_failingStore.clear();
    }
    const int waiting = store.isEmpty() ? 0 : outcome.waiting;
    if (waiting != m_waiting) {
        m_waiting = waiting;
        emit waitingChanged(waiting);
    }
    m_lastError = outcome.error;
    emit ran();
    // A pending request runs first; the retry timer is armed by that run's own finished() instead.
    if (m_again) {
        m_again = false;
        trigger();
    } else if (waiting > 0) {
        m_retry.start();
    }
}
