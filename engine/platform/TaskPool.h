#pragma once
// Background work for the game: a task runs on a worker thread, and its completion runs on
// the frame thread (through the MainThreadQueue) after the task has returned, so the completion
// may touch nodes and anything else that belongs to the frame thread.
//
// Each kind of task has one worker thread of its own, created on first use; tasks of one
// kind run one after another in the order they were queued, and their completions arrive in
// that order too. Anything else a worker wants the frame thread to do (a progress text for a
// label, say) it hands over with MainThreadQueue::instance().post(...) (Director::post is the
// same queue), which any thread may call.
//
// A completion waits in the main-thread queue until the next frame starts; a Director shut
// down before then drops it.
//
// Where the platform gives no threads (a page without shared memory), the same queues are
// worked through on the frame thread instead: each frame runs one queued task (runStep), so
// the screen goes on drawing between tasks, and waiting for the pool runs what is queued.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

enum class TaskKind { Io, Network, Other };

class TaskPool {
public:
    static TaskPool& instance();
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Runs `task` on the worker of `kind`; then `done(argument)` runs on the frame thread.
    // Either function may be empty. A task that throws is logged, and its completion still
    // runs, so a screen waiting for it is not left stuck.
    void enqueue(TaskKind kind, std::function<void()> task, std::function<void(void*)> done,
                 void* argument = nullptr);

    // The task's return value is handed to `done` on the frame thread.
    template <class Task, class Done>
    void submit(TaskKind kind, Task task, Done done) {
        using R = std::invoke_result_t<Task&>;
        auto result = std::make_shared<std::optional<R>>();
        enqueue(
            kind, [task = std::move(task), result]() mutable { result->emplace(task()); },
            [done = std::move(done), result](void*) mutable {
                if (result->has_value()) done(std::move(**result));
            });
    }

    // Whether tasks run on worker threads; without, the frame thread runs them in runStep.
    static constexpr bool kThreaded =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif
    // Without threads: runs the oldest queued task and posts its completion; false when
    // nothing was queued. With threads it does nothing (the workers run the tasks).
    bool runStep();

    // Tasks queued or running (completions not yet delivered are not counted).
    size_t pendingTasks() const;
    // Blocks until every queued task has returned (its completion is then posted).
    void waitUntilIdle();
    // The same, for at most `timeout`; false when work was still queued or running then.
    bool waitUntilIdleFor(std::chrono::milliseconds timeout);

private:
    TaskPool();
    struct Job {
        std::function<void()> task;
        std::function<void(void*)> done;
        void* argument = nullptr;
    };
    struct Worker {
        std::thread thread;
        std::deque<Job> queue;
        bool busy = false;
    };
    void run(TaskKind kind);
    static void runJob(TaskKind kind, Job& job);
    bool idleLocked() const;
    static size_t slot(TaskKind kind) { return static_cast<size_t>(kind); }

    static constexpr size_t kKinds = 3;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Worker workers_[kKinds];
    bool stopping_ = false;
};

}  // namespace engine
