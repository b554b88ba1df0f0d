/*
 * Collects tasks in one vector behind a mutex. Both drain and clear swap that vector for an empty
 * one, so tasks are run or destroyed with the lock released.
 */
#include "engine/platform/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now.swap(tasks_);
    }
    // The lock is free again here, so a task may call post without deadlock.
    for (auto& task : now) task();
}

void MainThreadQueue::clear() {
    // Dropped outside the lock: what a task holds may post again as it goes.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    dropped.swap(tasks_);
}

}  // namespace engine
