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
        // Called every frame while an answer is awaited: an empty queue costs no allocation.
        std::unique_lock lock(mutex_);
        if (values_.empty()) return;
        std::deque<T> taken;
        taken.swap(values_);
        lock.unlock();
        for (auto& value : taken) handle(std::move(value));
    }

private:
    std::mutex mutex_;
    std::deque<T> values_;
};
