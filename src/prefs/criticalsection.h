#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

// A re-entrant lock that one thread owns at a time, with a take-over limit:
// a thread that has waited longer than the limit takes the lock over, and
// the former owner's outstanding entries are dropped without notice.
// Threads are identified as 0 (the application's main thread) or a positive
// number of their own; -1 means nobody.
class cCriticalSectionTimeLimited
{
public:
    explicit cCriticalSectionTimeLimited(qint64 limitSeconds);

    // Returns once the calling thread owns the lock, after waiting at most
    // the limit (a limit of 0 or less takes the lock over at once).
    void enter();
    // Gives back one entry; does nothing for a thread that is not the owner.
    void leave();
    // Enters without waiting; false when another thread owns the lock.
    bool tryEnter();

    qint64 maxLockoutSeconds() const;
    void setMaxLockoutSeconds(qint64 limitSeconds);

    qint64 ownedByID() const;
    qint64 entryCount() const;

    // The calling thread's identity as the lock sees it.
    static qint64 currentThreadIdentity();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    qint64 m_ownedByID = -1;
    qint64 m_entryCount = 0;
    qint64 m_maxLockoutSeconds = 1000000;
};
