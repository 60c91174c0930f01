#pragma once

#include <functional>
#include <utility>
#include <vector>

// A multicast notification without arguments. Listeners join with a key (usually the object that
// listens) and leave by the same key, so one listener can come and go without clearing the others.
class Notification {
public:
    void Add(const void* key, std::function<void()> listener) { listeners_.push_back({key, std::move(listener)}); }
    void Remove(const void* key) {
        // Leaves one entry, like removing one handler from a delegate list.
        for (auto it = listeners_.end(); it != listeners_.begin();) {
            --it;
            if (it->key == key) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }

    // Raised only when a listener is set. A listener may join or leave while it runs.
    void Invoke() const {
        if (listeners_.empty()) return;
        auto listeners = listeners_;
        for (auto& entry : listeners) entry.listener();
    }

private:
    struct Entry {
        const void* key;
        std::function<void()> listener;
    };
    std::vector<Entry> listeners_;
};
