/*
 * Implements a re-entrant lock built on a std::mutex and a condition variable. m_ownedByID and
 * m_entryCount, both guarded by m_mutex, record the owner and how many entries it holds. enter
 * waits on m_released until the count falls to zero or the limit passes, and then takes ownership
 * in either case. leave wakes the waiters when the last entry is given back. Each thread pairs an
 * enter or a successful tryEnter with a leave.
 */
#include "prefs/criticalsection.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

// About a century: far beyond any useful limit, yet small enough that the
// deadline cannot overflow the clock.
constexpr qint64 kLongestLimitSeconds = 3'000'000'000LL;

} // namespace

cCriticalSectionTimeLimited::cCriticalSectionTimeLimited(qint64 limitSeconds)
    : m_maxLockoutSeconds(limitSeconds)
{
}

// The main thread is 0 only once a QCoreApplication exists. Any other thread, and the main thread
// before that, takes the next number of the shared counter on its first call and keeps it for its
// life.
qint64 cCriticalSectionTimeLimited::currentThreadIdentity()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return 0;
    static std::atomic<qint64> next{1};
    thread_local const qint64 identity = next.fetch_add(1);
    return identity;
}

void cCriticalSectionTimeLimited::enter()
{
    const qint64 id = currentThreadIdentity();
    std::unique_lock<std::mutex> lock(m_mutex);
    // A count of zero or less means nobody holds the lock.
    if (m_entryCount <= 0) {
        m_entryCount = 1;
        m_ownedByID = id;
        return;
    }
    if (id == m_ownedByID) {
        ++m_entryCount;
        return;
    }
    // The default of 1000000 seconds passes through the min unchanged. A larger limit is cut to
    // 3000000000 so that now() plus the limit stays in range.
    const qint64 limit = std::min(m_maxLockoutSeconds, kLongestLimitSeconds);
    if (limit > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        m_released.wait_until(lock, deadline, [this] { return m_entryCount <= 0; });
    }
    // This is reached when the owner let go or when the deadline passed. In the second case the
    // former owner's count is overwritten, and its later leave calls do nothing because its id no
    // longer matches.
    m_entryCount = 1;
    m_ownedByID = id;
}

void cCriticalSectionTimeLimited::leave()
{
    const qint64 id = currentThreadIdentity();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (id != m_ownedByID)
        return;
    if (--m_entryCount > 0)
        return;
    m_entryCount = 0;
    m_ownedByID = -1;
    // Unlocking before notifying lets a woken waiter take m_mutex at once. The waiter's predicate
    // checks the count again, so it keeps waiting if another thread entered first.
    lock.unlock();
    m_released.notify_all();
}

bool cCriticalSectionTimeLimited::tryEnter()
{
    const qint64 id = currentThreadIdentity();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entryCount > 0) {
        if (id != m_ownedByID)
            return false;
        ++m_entryCount;
        return true;
    }
    m_entryCount = 1;
    m_ownedByID = id;
    return true;
}

qint64 cCriticalSectionTimeLimited::maxLockoutSeconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_maxLockoutSeconds;
}

void cCriticalSectionTimeLimited::setMaxLockoutSeconds(qint64 limitSeconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxLockoutSeconds = limitSeconds;
}

qint64 cCriticalSectionTimeLimited::ownedByID() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ownedByID;
}

qint64 cCriticalSectionTimeLimited::entryCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entryCount;
}
