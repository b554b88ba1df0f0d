/*
 * Runs queued jobs in order within each kind, on one lazily started thread per kind or, where
 * kThreaded is false, inside the caller of runStep. enqueue appends a job; run or runStep takes it
 * from the front and marks the worker busy, and runJob calls the task and then posts the
 * completion to the MainThreadQueue. With threads, mutex_ guards the queues, busy flags and
 * stopping_, while wake_ signals new work or shutdown and idle_ a finished job.
 */
#include "engine/platform/TaskPool.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

const char* kindName(TaskKind kind) {
    switch (kind) {
        case TaskKind::Io:
            return "io";
        case TaskKind::Network:
            return "network";
        case TaskKind::Other:
            break;
    }
    return "other";
}

}  // namespace

TaskPool& TaskPool::instance() {
    static TaskPool pool;
    return pool;
}

TaskPool::TaskPool() = default;

TaskPool::~TaskPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so a worker cannot test the flag, miss the notification and then
        // sleep forever while join waits.
        stopping_ = true;
    }
    wake_.notify_all();
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
}

void TaskPool::enqueue(TaskKind kind, std::function<void()> task, std::function<void(void*)> done,
                       void* argument) {
    if (!task && !done) return;
    const size_t i = slot(kind);
    // The kind indexes workers_, so a value cast from 7, say, must be replaced before it reads
    // past the three entries.
    if (i >= kKinds) {
        logWarning("task pool: unknown task kind %zu, running it as other", i);
        kind = TaskKind::Other;
    }
    {
        std::lock_guard lock(mutex_);
        Worker& w = workers_[slot(kind)];
        w.queue.push_back(Job{std::move(task), std::move(done), argument});
        // Starting the thread under the mutex keeps two callers from both starting one; the new
        // thread waits in run until the lock is free.
        if (kThreaded && !w.thread.joinable()) w.thread = std::thread([this, kind] { run(kind); });
    }
    // All workers share wake_, so notify_one could wake one of another kind, which would sleep
    // again and leave this job waiting.
    wake_.notify_all();
}

void TaskPool::run(TaskKind kind) {
    Worker& w = workers_[slot(kind)];
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !w.queue.empty(); });
        // Work already queued is finished even when the pool is going away.
        if (w.queue.empty()) return;
        Job job = std::move(w.queue.front());
        w.queue.pop_front();
        // Set before unlocking, so an empty queue with its last task still running does not pass
        // for idle.
        w.busy = true;
        // The task runs unlocked, so it may itself call enqueue without deadlocking.
        lock.unlock();
        runJob(kind, job);
        lock.lock();
        w.busy = false;
        idle_.notify_all();
    }
}

void TaskPool::runJob(TaskKind kind, Job& job) {
    if (job.task) {
        try {
            job.task();
        } catch (const std::exception& e) {
            logWarning("task pool: a %s task failed: %s", kindName(kind), e.what());
        } catch (...) {
            logWarning("task pool: a %s task failed", kindName(kind));
        }
    }
    // Posted only after the task returned: the completion sees everything it wrote.
    if (job.done)
        MainThreadQueue::instance().post([done = std::move(job.done), arg = job.argument] { done(arg); });
}

bool TaskPool::runStep() {
    if (kThreaded) return false;
    // The oldest task of the first kind with one queued; each kind stays in its order.
    for (size_t i = 0; i < kKinds; ++i) {
        Worker& w = workers_[i];
        // The busy check matters when a task calls runStep itself: a nested call made by an Io
        // task passes over Io and can run a Network one.
        if (w.queue.empty() || w.busy) continue;
        Job job = std::move(w.queue.front());
        w.queue.pop_front();
        w.busy = true;
        runJob(static_cast<TaskKind>(i), job);
        w.busy = false;
        return true;
    }
    return false;
}

size_t TaskPool::pendingTasks() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Worker& w : workers_) n += w.queue.size() + (w.busy ? 1 : 0);
    return n;
}

bool TaskPool::idleLocked() const {
    for (const Worker& w : workers_)
        if (!w.queue.empty() || w.busy) return false;
    return true;
}

void TaskPool::waitUntilIdle() {
    if (!kThreaded) {
        // Tasks queued by the tasks run here are worked through as well, since the loop ends only
        // when runStep finds nothing to start.
        while (runStep()) {
        }
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return idleLocked(); });
}

bool TaskPool::waitUntilIdleFor(std::chrono::milliseconds timeout) {
    if (!kThreaded) {
        waitUntilIdle();
        return true;
    }
    std::unique_lock lock(mutex_);
    // The result is the condition checked once more at the deadline, so work that finishes just
    // then still gives true.
    return idle_.wait_for(lock, timeout, [&] { return idleLocked(); });
}

}  // namespace engine
