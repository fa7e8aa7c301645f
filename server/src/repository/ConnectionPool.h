/*
 * Hands out at most capacity connections, creating them through the factory only when none is idle
 * and the limit has not been reached, and otherwise blocks until one is released. created_ counts
 * connections in use or idle; release returns a connection to the idle list, or a null pointer to
 * give up a broken one's slot.
 */
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vocaby {

// A bounded pool of connections of type C, created on demand.
template<typename C>
class ConnectionPool
{
public:
    // A capacity of 0 becomes 1, so acquire can always succeed eventually.
    ConnectionPool(std::size_t capacity, std::function<std::unique_ptr<C>()> factory)
        : capacity_(capacity ? capacity : 1)
        , factory_(std::move(factory))
    {}

    std::unique_ptr<C> acquire()
    {
        std::unique_lock lock(mutex_);
        // Waits until a connection is idle or another may still be created.
        cv_.wait(lock, [&] { return !idle_.empty() || created_ < capacity_; });
        if (!idle_.empty()) {
            // Takes the most recently released connection.
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // The slot is reserved before unlocking, so the factory runs outside the lock while other
        // callers still see the count it will reach.
        ++created_;
        lock.unlock();
        try {
            return factory_();
        } catch (...) {
            // A failed factory call gives the slot back and wakes one waiter so it can try in its
            // place.
            std::lock_guard again(mutex_);
            --created_;
            cv_.notify_one();
            throw;
        }
    }

    void release(std::unique_ptr<C> c)
    {
        std::lock_guard lock(mutex_);
        if (c)
            idle_.push_back(std::move(c));
        else
            --created_; // a broken connection is dropped
        cv_.notify_one();
    }

private:
    std::size_t capacity_;
    std::function<std::unique_ptr<C>()> factory_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::unique_ptr<C>> idle_;
    std::size_t created_ = 0;
};

} // namespace vocaby
