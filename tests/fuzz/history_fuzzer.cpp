// The try-out history as stored (any text, element names that begin with a digit included):
// never a crash, and each entry's certificate input read by the certificate's reader gives the
// same date, subjects, scores and average as the history shows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tryout/History.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    tryout::parseCertificateInput(text);
    const auto entries = tryout::parseHistory(text);
    if (!entries) return 0;
    for (const tryout::HistoryEntry& entry : *entries) {
        const auto certificate = tryout::parseCertificateInput(entry.certificateInput);
        FUZZ_CHECK(certificate.has_value(), "an entry's certificate input does not read: %s",
                   entry.certificateInput.c_str());
        FUZZ_CHECK(certificate->tanggal == entry.tanggal, "the date %s reads as %s", entry.tanggal.c_str(),
                   certificate->tanggal.c_str());
        FUZZ_CHECK(certificate->scores.size() == entry.scores.size(), "%zu subjects read as %zu", entry.scores.size(),
                   certificate->scores.size());
        for (size_t i = 0; i < entry.scores.size(); ++i) {
            FUZZ_CHECK(certificate->scores[i].subject == entry.scores[i].subject, "subject %zu", i);
            FUZZ_CHECK(certificate->scores[i].score == entry.scores[i].score, "score %zu", i);
        }
        FUZZ_CHECK(certificate->average() == entry.average(), "average %d read as %d", entry.average(),
                   certificate->average());
    }
    return 0;
}
