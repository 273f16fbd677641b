#pragma once

#include <QString>
#include <QStringList>

class QThread;
class StoreContext;
class StoreFiles;

// The start's clean-up of the team store's files, off the UI thread: uploads
// the files saved while the store could not be reached and releases the
// check-outs the last run left (none of its files is open yet). What it could
// not do is told on the UI thread by finish().
class StoreStart {
public:
    explicit StoreStart(StoreContext &context) : m_context(context) {}
    ~StoreStart();
    StoreStart(const StoreStart &) = delete;
    StoreStart &operator=(const StoreStart &) = delete;

    // Starts the clean-up on a thread of its own (nothing without a store).
    void begin();
    // Waits for the clean-up, then tells what it could not do. Every command
    // around the store calls it first.
    void finish();
    // The clean-up while it runs (nullptr before and after), for the window
    // to call finish() when it ends.
    QThread *thread() const { return m_thread; }

    struct Report {
        int uploaded = 0;
        int released = 0;
        QStringList problems; // for the user
        QString error;        // the store could not be reached
    };
    static Report work(const StoreFiles &files, const QString &store, const QString &holder, int timeoutSeconds = 5);

private:
    StoreContext &m_context;
    QThread *m_thread = nullptr;
    Report m_report;
};
