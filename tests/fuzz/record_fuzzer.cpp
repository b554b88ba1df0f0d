// Answer records. The input is read twice: as a stored record (any text: never a crash), and
// as the texts of items (split at NUL bytes into question, right answer and answer given),
// which written by the game's writer must read back as the same items (as many as the reader
// keeps).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "tryout/AnswerRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    tryout::parseRecord(text);

    std::vector<tryout::AnswerItem> items(1);
    int field = 0;
    for (char c : text) {
        if (c == '\0') {
            if (++field == 3) {
                field = 0;
                items.emplace_back();
            }
            continue;
        }
        std::string& into = field == 0 ? items.back().soal : field == 1 ? items.back().jawaban_benar : items.back().jawabanmu;
        into += c;
    }
    const std::string record = tryout::recordXml(items);
    const auto back = tryout::parseRecord(record);
    FUZZ_CHECK(back.has_value(), "the writer's record does not read: %s", record.c_str());
    // The reader keeps no more items than an exam could have written.
    const size_t kept = std::min(items.size(), tryout::kMaxRecordItems);
    FUZZ_CHECK(back->size() == kept, "%zu items read of %zu written", back->size(), items.size());
    for (size_t i = 0; i < kept; ++i)
        FUZZ_CHECK((*back)[i] == items[i], "item %zu reads back otherwise: %s", i, record.c_str());
    return 0;
}
