#pragma once

#include <functional>
#include <thread>

namespace platform {

// One piece of blocking work kept off the frame loop. On a build without threads (the browser's)
// it runs at once inside Start, which is the same to a caller that collects the result later.
class BackgroundTask {
public:
    BackgroundTask() = default;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    ~BackgroundTask() { Wait(); }

    void Start(std::function<void()> work) {
        Wait();
        started_ = true;
#ifdef TAVRINEL_NO_THREADS
        work();
#else
        thread_ = std::thread(std::move(work));
#endif
    }
    // Blocks until the work is done.
    void Wait() {
#ifndef TAVRINEL_NO_THREADS
        if (thread_.joinable()) thread_.join();
#endif
    }
    bool Started() const { return started_; }

private:
    bool started_ = false;
#ifndef TAVRINEL_NO_THREADS
    std::thread thread_;
#endif
};

}  // namespace platform
