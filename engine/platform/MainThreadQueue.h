#pragma once
// Work handed to the frame thread: any thread posts, the frame loop drains the queue at the
// start of every frame. It sits below the scene so workers (task pool, HTTP client) reach
// it without knowing the Director.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Never destroyed: a worker finishing during static destruction still has a queue.
    static MainThreadQueue& instance();

    // Any thread. An empty task is ignored.
    void post(std::function<void()> task);
    size_t pending() const;
    // Runs what was queued when the call began; tasks posted meanwhile wait for the next drain.
    void drain();
    // Drops every queued task without running it.
    void clear();

private:
    MainThreadQueue() = default;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
