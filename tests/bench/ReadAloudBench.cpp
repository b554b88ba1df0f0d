// The read-aloud clips: the time from a tap on the speaker to the first sound, the memory that
// reading costs, and their size.
//
//   build/tests/bench/read_aloud_bench [--benchmark_filter=FirstSound]
//
// "PeakMemory" runs 40 questions in two child processes, one reading each aloud (the question
// and four options) and one not, over the same frames, and compares their peak resident memory
// (wait4's ru_maxrss). The children play through SDL's disk driver into /dev/null at twenty
// times real time, with the frames kept at the mixer's pace, so every clip plays to its end as
// it would for a child listening.
//
// The tap's work is the reading's start: looking the question up in the clip index, decoding
// its MP3 and handing it to the mixer (SDL's dummy audio driver, so the mixer is real but
// nothing is heard). Each iteration reads a question not read before, so every clip is decoded
// cold, as on the first tap of a question; "Index" is the first tap of a run, which also reads
// the index. The size of every clip in the asset tree is printed at the end.
#include <SDL2/SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/audio/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "quiz/ReadAloud.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string assetRoot() { return engine::FileUtils::defaultSearchPaths().front(); }

// Every text of the clip index, in its order.
std::vector<std::string> indexedTexts() {
    std::ifstream in(fs::path(assetRoot()) / "baca" / "index.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    std::vector<std::string> texts;
    if (!doc.IsObject() || !doc.HasMember("texts") || !doc["texts"].IsObject()) return texts;
    const rapidjson::Value& all = doc["texts"];  // read through a const object, as the game does
    for (const auto& m : all.GetObject()) texts.emplace_back(m.name.GetString());
    return texts;
}

// A running engine with a sound device and a scene whose layer times the reading.
struct Stage {
    explicit Stage(const char* driver = "dummy") {
        setenv("SDL_AUDIODRIVER", driver, 1);
        engine::RuntimeOptions options;
        options.headless = true;
        options.dataDir = data.path();
        started = engine::Runtime::start(options);
        if (!started) return;
        auto scene = engine::Scene::create();
        layer = engine::Node::create();
        scene->addChild(layer);
        engine::Director::instance().runWithScene(scene);
        reading.attach(*layer);
    }
    ~Stage() { engine::Runtime::stop(); }
    test_support::TempDir data;
    bool started = false;
    std::shared_ptr<engine::Node> layer;
    quiz::ReadAloud reading;
};

void FirstSound(benchmark::State& state) {
    Stage stage;
    const std::vector<std::string> texts = indexedTexts();
    if (!stage.started || texts.empty() || !engine::Audio::instance().hasDevice()) {
        state.SkipWithError("no engine, no sound device or no clip index");
        return;
    }
    quiz::ReadAloud::clipOf(texts.front());  // the index is read before timing
    size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next++ % texts.size()];
        const bool read = stage.reading.read({text, {}});
        benchmark::DoNotOptimize(read);
        state.PauseTiming();
        stage.reading.stop();
        engine::Audio::instance().unloadEffect(quiz::ReadAloud::clipOf(text).file);
        state.ResumeTiming();
    }
}
BENCHMARK(FirstSound)->Unit(benchmark::kMillisecond);

// The index is read once per run, on the first tap.
void Index(benchmark::State& state) {
    Stage stage;
    const std::vector<std::string> texts = indexedTexts();
    if (!stage.started || texts.empty()) {
        state.SkipWithError("no engine or no clip index");
        return;
    }
    // Alternating asset folders makes every lookup read the index again.
    test_support::TempDir other;
    fs::create_directories(fs::path(other.path()) / "baca");
    fs::copy_file(fs::path(assetRoot()) / "baca" / "index.json",
                  fs::path(other.path()) / "baca" / "index.json");
    bool front = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto paths = engine::FileUtils::defaultSearchPaths();
        front = !front;
        if (front) paths.insert(paths.begin(), other.path() + "/");
        engine::FileUtils::instance().setSearchPaths(paths);
        state.ResumeTiming();
        benchmark::DoNotOptimize(quiz::ReadAloud::clipOf(texts.front()).seconds);
    }
}
BENCHMARK(Index)->Unit(benchmark::kMillisecond);

// One child's run: `questions` questions of the index, each given `seconds` of frames;
// returns its peak resident memory in KiB, or -1.
long peakKib(bool readAloud, int questions, double seconds) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // a 23 ms buffer a millisecond
        Stage stage("disk");
        const std::vector<std::string> texts = indexedTexts();
        if (!stage.started || !engine::Audio::instance().hasDevice() ||
            texts.size() < static_cast<size_t>(questions) * 5)
            _exit(2);
        static std::atomic<uint64_t> mixed{0};
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const uint64_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<uint64_t>(channels);
        static uint64_t bytesPerFrame = 0;
        bytesPerFrame = frameBytes;
        Mix_SetPostMix([](void*, Uint8*, int bytes) { mixed += static_cast<uint64_t>(bytes) / bytesPerFrame; }, nullptr);
        auto& director = engine::Director::instance();
        const double frame = 1.0 / 60;
        double t = 0;
        for (int q = 0; q < questions; ++q) {
            const size_t at = static_cast<size_t>(q) * 5;
            if (readAloud) stage.reading.read({texts[at], {texts[at + 1], texts[at + 2], texts[at + 3], texts[at + 4]}});
            for (double end = t + seconds; t < end; t += frame) {
                director.advance(frame);
                while (static_cast<double>(mixed.load()) < t * rate) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        Mix_SetPostMix(nullptr, nullptr);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void PeakMemory(benchmark::State& state) {
    constexpr int kQuestions = 40;
    constexpr double kSecondsEach = 15;
    long silent = 0, reading = 0;
    for (auto _ : state) {
        silent = peakKib(false, kQuestions, kSecondsEach);
        reading = peakKib(true, kQuestions, kSecondsEach);
    }
    if (silent < 0 || reading < 0) {
        state.SkipWithError("a child run failed (no engine, no sound device or too small an index)");
        return;
    }
    state.counters["silent_peak_mib"] = static_cast<double>(silent) / 1024;
    state.counters["reading_peak_mib"] = static_cast<double>(reading) / 1024;
    state.counters["reading_adds_mib"] = static_cast<double>(reading - silent) / 1024;
    std::printf("40 questions read aloud: peak %.1f MiB against %.1f MiB without reading (%+.1f MiB)\n",
                static_cast<double>(reading) / 1024, static_cast<double>(silent) / 1024,
                static_cast<double>(reading - silent) / 1024);
}
BENCHMARK(PeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

void printSizes() {
    size_t files = 0, bytes = 0;
    for (const auto& e : fs::directory_iterator(fs::path(assetRoot()) / "baca")) {
        if (e.path().extension() != ".mp3") continue;
        ++files;
        bytes += static_cast<size_t>(e.file_size());
    }
    std::printf("read-aloud clips: %zu files, %.1f MB in all (%.1f KB each on average)\n", files,
                static_cast<double>(bytes) / (1024.0 * 1024.0),
                files ? static_cast<double>(bytes) / 1024.0 / static_cast<double>(files) : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSizes();
    return 0;
}
