// Question files and their index as the game reads them: the property-list reader (XML and
// binary) and the question bank's reading of the entries, over the same bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/QuestionBank.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A folder of its own on the search path, holding the index under the name the game reads.
const std::string& folder() {
    static const std::string dir = [] {
        std::string d = std::filesystem::temp_directory_path() / ("nurvelo-fuzz-plist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        engine::FileUtils::instance().setSearchPaths({d + "/"});
        return d + "/";
    }();
    return dir;
}

void write(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    engine::parsePropertyList(data, size, "fuzz input");

    const std::string& dir = folder();
    write(dir + QuestionBank::kIndexFile, data, size);
    write(dir + "soal.plist", data, size);
    for (const Subject& s : QuestionBank::subjects()) (void)s.nama_mapel.size();
    const int count = QuestionBank::questionCount(dir + "soal.plist");
    const auto questions = QuestionBank::questions(dir + "soal.plist");
    FUZZ_CHECK(static_cast<int>(questions.size()) == count, "%zu questions read of %d listed", questions.size(),
               count);
    for (const Question& q : questions) {
        const auto options = q.options();
        FUZZ_CHECK(options.empty() || options.front() == q.jawaban_benar, "the right answer is not option 0");
    }
    return 0;
}
