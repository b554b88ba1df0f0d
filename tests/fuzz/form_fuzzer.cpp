// The question form's body: seven fields (split from the input at NUL bytes) encoded as an
// HTML form, then decoded here as the receiving end would, must give the fields back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "submit/KirimSoal.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Checks that form encoding loses nothing: the input fills the field values, formBody encodes
// them, and a strict decoder written here independently must return the same names and values in
// the same order. The decoder gives nullopt for malformed text, which the fuzzer treats as a
// failure of the encoder.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// application/x-www-form-urlencoded, read strictly: a stray '%' or reserved byte is an error.
std::optional<std::vector<std::pair<std::string, std::string>>> decodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // With <= an empty body or a trailing & still yields one empty pair, which is then refused for
    // having no =.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) return std::nullopt;
        std::string value;
        for (size_t i = eq + 1; i < pair.size(); ++i) {
            const char c = pair[i];
            if (c == '+') {
                value += ' ';
            } else if (c == '%') {
                // Both digits must lie inside the pair: in "a=%4" the % is at 2 and 2 + 2 reaches
                // the size 4, so it is refused.
                if (i + 2 >= pair.size()) return std::nullopt;
                const int hi = hexDigit(pair[i + 1]), lo = hexDigit(pair[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                // For example %26 gives 2 * 16 + 6 = 38, the & character.
                value += static_cast<char>(hi * 16 + lo);
                i += 2;
            } else if (c == '=' || static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) {
                return std::nullopt;
            } else {
                value += c;
            }
        }
        // The name is taken as it stands, without decoding, so an escaped name would fail the
        // comparison below.
        fields.emplace_back(pair.substr(0, eq), value);
        start = end + 1;
    }
    return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::array<std::string, KirimSoal::kFields> values;
    size_t field = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            // The NUL that closes the last field ends the split and later bytes are ignored;
            // fields never reached stay empty.
            if (++field == values.size()) break;
        } else {
            values[field] += static_cast<char>(data[i]);
        }
    }
    const std::string body = KirimSoal::formBody(values);
    const auto decoded = decodeForm(body);
    FUZZ_CHECK(decoded.has_value(), "the body does not decode: %s", body.c_str());
    // The count must match before the loop below indexes the decoded fields.
    FUZZ_CHECK(decoded->size() == values.size(), "%zu fields decoded", decoded->size());
    static const char* const names[] = {"username", "mapel", "kelas", "pertanyaan", "jwb_benar", "jwb1", "jwb2"};
    for (size_t i = 0; i < values.size(); ++i) {
        FUZZ_CHECK((*decoded)[i].first == names[i], "field %zu is called %s", i, (*decoded)[i].first.c_str());
        FUZZ_CHECK((*decoded)[i].second == values[i], "field %zu comes back otherwise", i);
    }
    return 0;
}
