// The tools panel's heavy moments, headless on the software renderer at two phone frame sizes:
// a finger moving 2,000 units within one frame (1,000 dots stamped, then the frame drawn) with
// the pen and with the eraser (whose clearing stamps the software renderer does itself), a
// clear of the whole sheet with its frame, the same frame alone as their floor, and the calculator's "=" on a 1,000-character
// expression (the evaluation alone, and the key as the panel runs it, with its log lines and
// the display's fitting).
//
//   build/tests/bench/tools_bench [--benchmark_filter=Pad]
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/HostBridge.h"
#include "app/MyHelper.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "host/desktop/GameBoot.h"
#include "practice/Bermain.h"
#include "quiz/Calculator.h"
#include "tests/support/TempDir.h"

namespace {

struct FrameSize {
    int width, height;
};

// The game on a fresh device, showing the first practice question with its tools open.
class ToolsRun {
public:
    ToolsRun(FrameSize size, bool scribble) {
        engine::RuntimeOptions options;
        options.headless = true;
        options.mute = true;
        options.width = size.width;
        options.height = size.height;
        options.dataDir = device_.path();
        if (!engine::Runtime::start(options)) return;
        started_ = true;
        bootGame(true);
        auto& director = engine::Director::instance();
        director.advance(2);
        MyHelper::stage = 0;
        MyHelper::soal = 0;
        director.replaceScene(Bermain::createScene());
        director.advance(2);
        if (!Bermain::instance) return;
        Bermain::instance->tools().open();
        director.advance(1);
        if (scribble) Bermain::instance->tools().CoretClick();
        director.setSkipUnchangedFrames(false);
        director.stepFrame();
    }
    ~ToolsRun() {
        if (started_) engine::Runtime::stop();
        HostBridge::install(nullptr);
    }
    ToolsRun(const ToolsRun&) = delete;
    ToolsRun& operator=(const ToolsRun&) = delete;
    bool ready() const { return started_ && Bermain::instance && Bermain::instance->tools().isOpen(); }
    quiz::ToolsPanel& tools() const { return Bermain::instance->tools(); }

private:
    test_support::TempDir device_;
    bool started_ = false;
};

void padDrag(benchmark::State& state, FrameSize size, bool eraser) {
    ToolsRun run(size, true);
    if (!run.ready()) {
        state.SkipWithError("the tools panel did not open");
        return;
    }
    quiz::ScribblePad& pad = run.tools().pad();
    if (eraser) pad.eraserClick();
    // Across the sheet from its lower-left corner, 2,000 units long.
    const engine::Size sheet = pad.sheet()->getContentSize();
    const float diagonal = std::hypot(sheet.width, sheet.height);
    engine::Touch touch;
    touch.id = 1;
    touch.previousLocation = {0, quiz::ScribblePad::kSheetBottom};
    touch.location = touch.previousLocation + engine::Vec2{sheet.width, sheet.height} * (2000 / diagonal);
    touch.startLocation = touch.previousLocation;
    const long before = pad.dotsLaid();
    for (auto _ : state) {
        pad.touchMoved(touch);
        engine::Director::instance().stepFrame();
    }
    state.counters["dots_per_frame"] = static_cast<double>(pad.dotsLaid() - before) / static_cast<double>(state.iterations());
}

void padClear(benchmark::State& state, FrameSize size) {
    ToolsRun run(size, true);
    if (!run.ready()) {
        state.SkipWithError("the tools panel did not open");
        return;
    }
    quiz::ScribblePad& pad = run.tools().pad();
    for (auto _ : state) {
        pad.clearClick();
        engine::Director::instance().stepFrame();
    }
}

// The floor of both: the same frame with nothing stamped or cleared.
void padFrame(benchmark::State& state, FrameSize size) {
    ToolsRun run(size, true);
    if (!run.ready()) {
        state.SkipWithError("the tools panel did not open");
        return;
    }
    for (auto _ : state) engine::Director::instance().stepFrame();
}

// 1,000 characters of numbers and all four operators.
std::string longExpression() {
    std::string d;
    const char ops[] = {'+', 'x', '-', '/'};
    for (int i = 0; d.size() < 1000; ++i) {
        d += std::to_string(10 + i % 90);
        d += ops[i % 4];
    }
    d.resize(1000);
    if (d.back() < '0' || d.back() > '9') d.back() = '7';
    return d;
}

void calculatorEvaluation(benchmark::State& state) {
    quiz::Calculator calc;
    const std::string d = longExpression();
    for (auto _ : state) benchmark::DoNotOptimize(calc.EvaluatePostfix(calc.InfixToPostfix(calc.infixFor(d))));
}

void calculatorEqualsKey(benchmark::State& state) {
    ToolsRun run({768, 1280}, false);
    if (!run.ready()) {
        state.SkipWithError("the tools panel did not open");
        return;
    }
    const std::string d = longExpression();
    quiz::ToolsPanel& tools = run.tools();
    for (auto _ : state) {
        state.PauseTiming();
        tools.buttonClick("C");
        for (char c : d) tools.buttonClick(std::string(1, c));
        state.ResumeTiming();
        tools.buttonClick("=");
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (FrameSize size : {FrameSize{768, 1280}, FrameSize{1080, 2340}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        benchmark::RegisterBenchmark(("Pad/drag2000/" + name).c_str(), padDrag, size, false)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Pad/erase2000/" + name).c_str(), padDrag, size, true)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Pad/clear/" + name).c_str(), padClear, size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Pad/frameOnly/" + name).c_str(), padFrame, size)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Calculator/evaluate1000", calculatorEvaluation)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Calculator/equalsKey1000", calculatorEqualsKey)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
