// The task pool: tasks on a worker, completions on the frame thread after the task returned.
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/platform/TaskPool.h"

namespace effects_test {
namespace {

using engine::Director;
using engine::TaskKind;
using engine::TaskPool;
using TaskPoolTest = EffectsFixture;

TEST_F(TaskPoolTest, CompletionRunsOnTheFrameThreadAfterTheTaskReturned) {
    // Plain fields without a lock: the worker writes them, and the frame thread reads them only
    // after the task has returned. The test depends on that order as much as it checks it.
    struct Shared {
        std::thread::id taskThread;
        int written = 0;
    } shared;
    struct Seen {
        bool ran = false;
        bool onFrameThread = false, inFrame = false;
        void* argument = nullptr;
        int written = 0;
    } seen;
    // Only the address matters; it shows that the pointer given to enqueue reaches the completion
    // unchanged.
    int flag = 7;

    TaskPool::instance().enqueue(
        TaskKind::Other,
        [&shared] {
            shared.taskThread = std::this_thread::get_id();
            // The delay leaves room for a completion that starts too early to read 0 instead of
            // 42.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            shared.written = 42;  // last thing the task does
        },
        [&](void* arg) {
            seen.ran = true;
            seen.onFrameThread = std::this_thread::get_id() == frameThread_;
            seen.inFrame = Director::instance().isInFrame();
            seen.argument = arg;
            seen.written = shared.written;
        },
        &flag);

    // Blocks this thread without running a frame, so the task is over while its completion is
    // still waiting.
    TaskPool::instance().waitUntilIdle();
    // The task has returned, but the completion waits for the start of a frame.
    EXPECT_FALSE(seen.ran);
    EXPECT_EQ(TaskPool::instance().pendingTasks(), 0u);
    harness_->frame();
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.onFrameThread);
    EXPECT_TRUE(seen.inFrame);
    EXPECT_EQ(seen.argument, &flag);
    EXPECT_EQ(seen.written, 42);
    EXPECT_NE(shared.taskThread, frameThread_);
}

TEST_F(TaskPoolTest, TasksOfAKindRunInOrderAndWorkerPostsArriveBeforeTheCompletion) {
    // As the settings reset does: progress texts posted from the worker, then the completion.
    std::vector<std::string> label;  // frame thread only
    std::vector<int> ranOnWorker;    // that worker only
    std::vector<int> completed;      // frame thread only
    for (int job = 0; job < 5; ++job) {
        // The lambdas refer to locals of this test, so the wait below must see all five
        // completions before the test returns.
        TaskPool::instance().enqueue(
            TaskKind::Other,
            [&, job] {
                // No lock here: this holds only while tasks of one kind run one at a time.
                ranOnWorker.push_back(job);
                for (int step = 1; step <= 3; ++step) {
                    const std::string text = std::to_string(job) + ":" + std::to_string(step);
                    // `text` is captured by value because it is gone before the frame thread runs
                    // the post; `label` is touched on the frame thread alone.
                    Director::instance().post([&label, text] { label.push_back(text); });
                }
            },
            [&, job](void*) {
                completed.push_back(job);
                label.push_back(std::to_string(job) + ":done");
            });
    }
    ASSERT_TRUE(pumpUntil([&] { return completed.size() == 5; }));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ranOnWorker, (std::vector<int>{0, 1, 2, 3, 4}));
    // Five jobs with three progress texts and one "done" each. Job 2's "done" sits at index 2 * 4
    // + 4 - 1 = 11, so the texts of different jobs must not interleave.
    ASSERT_EQ(label.size(), 20u);
    for (int job = 0; job < 5; ++job)
        for (int step = 1; step <= 4; ++step)
            EXPECT_EQ(label[static_cast<size_t>(job * 4 + step - 1)],
                      std::to_string(job) + ":" +
                          (step == 4 ? std::string("done") : std::to_string(step)));
}

TEST_F(TaskPoolTest, SubmitHandsTheResultToTheFrameThread) {
    std::string got;
    bool onFrameThread = false;
    TaskPool::instance().submit(
        TaskKind::Io, [] { return std::string("hasil dari pekerja"); },
        [&](std::string result) {
            got = std::move(result);
            onFrameThread = std::this_thread::get_id() == frameThread_;
        });
    // An empty `got` stands for "not delivered yet", so the task has to return a non-empty string.
    ASSERT_TRUE(pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "hasil dari pekerja");
    EXPECT_TRUE(onFrameThread);
}

// The completion runs even after a failure, so code waiting for it is not left hanging; the
// exception's text reaches the log.
TEST_F(TaskPoolTest, AThrowingTaskIsLoggedAndItsCompletionStillRuns) {
    bool completed = false;
    TaskPool::instance().enqueue(
        TaskKind::Other, [] { throw std::runtime_error("disk full"); },
        [&](void*) { completed = true; });
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_TRUE(engine::Log::contains("task pool: a other task failed: disk full"));
    // The worker survives and takes the next task.
    std::atomic<bool> next{false};
    // With a null completion there is nothing to deliver, so waiting for idle is enough and no
    // frame is needed. `next` is atomic because the worker writes it.
    TaskPool::instance().enqueue(
        TaskKind::Other, [&] { next = true; }, nullptr);
    TaskPool::instance().waitUntilIdle();
    EXPECT_TRUE(next);
}

}  // namespace
}  // namespace effects_test
