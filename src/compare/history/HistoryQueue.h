#pragma once

#include "compare/history/HistorySnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class HistoryDatabase;

// The team store's queue in the site history (StoreQueue), and the uids its
// snapshots are named by in the store, made of the history's own identity.
// It works on the connection of the history it belongs to; its errors are
// that history's.
class HistoryQueue {
public:
    explicit HistoryQueue(HistoryDatabase &database) : m_database(database) {}

    // Queues snapshot with who as its who, within the caller's transaction. A
    // snapshot stored in the history as number goes to the store under the
    // uid an import of the history would give it; one that stored nothing
    // (no number) has its own. False, with nothing said, when it cannot be
    // queued.
    bool add(const HistorySnapshot &snapshot, std::optional<qint64> number, const QString &who);

    // The oldest count snapshots waiting, how many wait, and the removal of
    // those the store has committed (with the programmings only they still
    // named).
    std::optional<QList<QueuedSnapshot>> queued(int count);
    std::optional<int> queuedCount();
    bool unqueue(const QStringList &uids);
    // The uid of local snapshot number in the team store: the same for the
    // same history file and number on every run, so that queueing it and
    // importing the history later store it once. "" when the history has no
    // identity yet (never opened for writing by this version).
    QString uidOf(qint64 number);

    // The history was opened again: its identity is read again when needed.
    void forgetIdentity() { m_identity.clear(); }

private:
    HistoryDatabase &m_database;
    QString m_identity; // read when first needed
};
