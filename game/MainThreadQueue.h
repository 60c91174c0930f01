#pragma once

#include <deque>
#include <mutex>
#include <utility>

// Hands values from a background thread to the main thread, which drains them in its frame.
template <class T>
class MainThreadQueue {
public:
    void Post(T value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
    }

    // Main thread: calls `handle` for every value posted so far, oldest first, outside the lock.
    template <class F>
    void Drain(F&& handle) {
        std::deque<T> taken;
        {
            std::lock_guard lock(mutex_);
            taken.swap(values_);
        }
        for (auto& value : taken) handle(std::move(value));
    }

private:
    std::mutex mutex_;
    std::deque<T> values_;
};
