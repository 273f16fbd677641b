#pragma once

#include <QString>

// Keeps the computer from suspending or going idle while an exchange with the
// controller is under way: a logind inhibitor lock ("sleep:idle", mode
// "block") taken on the system bus. The lock is a file descriptor; closing it
// releases the lock, and the kernel closes it when the process dies, so a
// killed tool leaves nothing held.
//
// Scopes nest, on any thread: the first one takes the lock, the last one to
// end gives it back. Where there is no system bus or no logind the scope does
// nothing, and after one debug line no further attempt is made.
class StayAwake {
public:
    explicit StayAwake(const QString &why);
    ~StayAwake();
    StayAwake(const StayAwake &) = delete;
    StayAwake &operator=(const StayAwake &) = delete;

    // Whether a lock is held by this process just now.
    static bool held();
    // Lets the next scope ask logind again after it was found missing.
    static void retry();
};
