/*
 * Gives names and default values to the keys the game keeps, and groups the changes that must not
 * be split. Everything goes through the shared SettingsStore, whose file Profiles chooses, so the
 * same key holds a different value for each child. Single getters and setters pass straight
 * through. Grouped changes take one of two ways: directly in a transaction, where failure is
 * reported to the caller, or through together(), which then tries the writes one by one so that
 * play can go on.
 */
#include "content/StoredKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

#include "content/Profiles.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

// pair("done", 2, 5) gives "done2_5". The underscore keeps subject 1, level 12 ("done1_12") apart
// from subject 11, level 2 ("done11_2").
std::string pair(const char* prefix, int a, int b) { return prefix + std::to_string(a) + "_" + std::to_string(b); }

// The date is the only text in a history entry that does not come from numbers; keep the
// record well formed whatever it holds.
std::string xmlEscaped(const std::string& text) {
    // Works through the text once, character by character, so the ampersand of an escape just
    // written is not escaped again.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

// Writes that belong together go in one transaction, so a kill leaves all of them or none.
// When the store cannot take them now (a full disk), they are made one by one instead: the
// session then sees them, and the store saves them together once it finds room again.
bool together(const std::vector<std::function<bool()>>& writes) {
    // all_of stops at the first write that fails, and its false tells the transaction that the
    // group did not succeed.
    const bool kept = store().inOneTransaction(
        [&] { return std::all_of(writes.begin(), writes.end(), [](const auto& write) { return write(); }); });
    if (kept) return true;
    engine::logWarning("stored keys: %zu changes that belong together could not be saved as one", writes.size());
    // These are the same writes a second time, so each must give the same result when repeated:
    // callers work out their values first and store fixed numbers, not increments. The answer
    // stays false even if they all succeed now.
    for (const auto& write : writes) write();
    return false;
}

}  // namespace

// These texts are the names in saved stores: a changed form would leave earlier progress unread,
// with getters returning their defaults.
std::string StoredKeys::doneKey(int subject, int level) { return pair("done", subject, level); }
std::string StoredKeys::openedKey(int subject, int level) { return pair("opened", subject, level); }
std::string StoredKeys::latestPlayKey(int subject) { return "latestplay_" + std::to_string(subject); }
std::string StoredKeys::totalMainKey(int subject) { return "total_main_" + std::to_string(subject); }
// The subject stands in the middle: subject 3 has its score under "nilai_3_ujian" and its record
// under "xml3_ujian".
std::string StoredKeys::nilaiKey(int subject) { return "nilai_" + std::to_string(subject) + "_ujian"; }
std::string StoredKeys::xmlKey(int subject) { return "xml" + std::to_string(subject) + "_ujian"; }

// The first "username" is the key, the second the value shown without one; Profiles.cpp uses the
// same pair for its list.
std::string StoredKeys::username() { return store().getText("username", "username"); }
void StoredKeys::setUsername(const std::string& name) {
    // The store is written first and the profile list follows, so the chooser shows the name the
    // player now has.
    store().setText("username", name);
    Profiles::renameCurrent(name);
}
bool StoredKeys::musicOff() { return store().getBool("music_off", false); }
void StoredKeys::setMusicOff(bool off) { store().setBool("music_off", off); }
bool StoredKeys::bacaOtomatis() { return store().getBool("baca_otomatis", false); }
void StoredKeys::setBacaOtomatis(bool on) { store().setBool("baca_otomatis", on); }

// A store without the key starts the player with 5 lives; hint() does the same with 20 hints.
int StoredKeys::nyawa() { return store().getInt("nyawa", 5); }
void StoredKeys::setNyawa(int lives) { store().setInt("nyawa", lives); }
int StoredKeys::hint() { return store().getInt("hint", 20); }
bool StoredKeys::setHint(int count) { return store().setInt("hint", count); }
bool StoredKeys::udahKlikFb() { return store().getBool("udah_klik_fb", false); }
void StoredKeys::setUdahKlikFb(bool taken) { store().setBool("udah_klik_fb", taken); }
bool StoredKeys::udahKlikTwitter() { return store().getBool("udah_klik_twitter", false); }
void StoredKeys::setUdahKlikTwitter(bool taken) { store().setBool("udah_klik_twitter", taken); }
bool StoredKeys::done(int subject, int level) { return store().getBool(doneKey(subject, level), false); }
bool StoredKeys::setDone(int subject, int level, bool solved) {
    return store().setBool(doneKey(subject, level), solved);
}
bool StoredKeys::opened(int subject, int level) { return store().getBool(openedKey(subject, level), false); }
void StoredKeys::setOpened(int subject, int level, bool open) { store().setBool(openedKey(subject, level), open); }
std::string StoredKeys::latestPlay(int subject) { return store().getText(latestPlayKey(subject), ""); }
void StoredKeys::setLatestPlay(int subject, const std::string& date) { store().setText(latestPlayKey(subject), date); }
int StoredKeys::totalMain(int subject) { return store().getInt(totalMainKey(subject), 0); }
void StoredKeys::setTotalMain(int subject, int plays) { store().setInt(totalMainKey(subject), plays); }

// The caller picks the answer for a missing date: beginTryoutIfIdle() passes the "no try-out"
// mark, completeTryout() an empty text.
std::string StoredKeys::tanggalUjian(const std::string& fallback) { return store().getText("tanggal_ujian", fallback); }
bool StoredKeys::setTanggalUjian(const std::string& date) { return store().setText("tanggal_ujian", date); }
bool StoredKeys::sedangUjian() { return store().getBool("sedang_ujian", false); }
bool StoredKeys::setSedangUjian(bool underway) { return store().setBool("sedang_ujian", underway); }
int StoredKeys::jenisUjian() { return store().getInt("jenis_ujian", 0); }
bool StoredKeys::setJenisUjian(int subject) { return store().setInt("jenis_ujian", subject); }
int StoredKeys::nilaiUjian(int subject) { return store().getInt(nilaiKey(subject), 0); }
bool StoredKeys::setNilaiUjian(int subject, int score) { return store().setInt(nilaiKey(subject), score); }
std::string StoredKeys::xmlUjian(int subject) { return store().getText(xmlKey(subject), ""); }
bool StoredKeys::setXmlUjian(int subject, const std::string& record) { return store().setText(xmlKey(subject), record); }
std::string StoredKeys::riwayatTryout() { return store().getText("riwayat_tryout", ""); }
bool StoredKeys::setRiwayatTryout(const std::string& history) { return store().setText("riwayat_tryout", history); }

int StoredKeys::flappy() { return store().getInt("flappy", 0); }
void StoredKeys::setFlappy(int best) { store().setInt("flappy", best); }

bool StoredKeys::resetSolved(std::vector<std::vector<int>>& table,
                             const std::function<void(const std::string&)>& progress) {
    // Counted beforehand for the percentages. With three levels the progress reads 33%, 66% and
    // 100%; an empty table never enters the loops, so nothing is divided by zero.
    size_t total = 0;
    for (const auto& row : table) total += row.size();
    // One transaction: a reset cut short (a kill, a full disk) leaves every flag as it was.
    return store().inOneTransaction([&] {
        bool stored = true;
        size_t handled = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            for (size_t j = 0; j < table[i].size(); ++j) {
                ++handled;
                // Whole percents, rounded down.
                const int percent = static_cast<int>(
                    std::floor(static_cast<float>(handled) / static_cast<float>(total) * 100.0f));
                if (progress) progress("Menghapus Data\n" + std::to_string(percent) + "%");
                table[i][j] = 0;
                // After a failed write the rest may land outside the transaction: stop writing.
                stored = stored && setDone(static_cast<int>(i), static_cast<int>(j), false);
            }
        }
        return stored;
    });
}

// `newCount` is the full number of hints after the reward, not the number to add. Count and flag
// are stored together, so a kill cannot give the hints and leave the reward open, or close it
// without giving them.
bool StoredKeys::takeOneTimeReward(OneTimeReward reward, int newCount) {
    const char* flag = reward == OneTimeReward::Like ? "udah_klik_fb" : "udah_klik_twitter";
    return store().inOneTransaction(
        [&] { return store().setInt("hint", newCount) && store().setBool(flag, true); });
}

// Solving level 4 also opens level 5. The number of levels is not known here, so the last one sets
// a flag for the level after it too.
bool StoredKeys::solveLevel(int subject, int level) {
    return together({[&] { return setDone(subject, level, true); },
                     [&] { return store().setBool(openedKey(subject, level + 1), true); }});
}

bool StoredKeys::notePlay(int subject, bool newPlay) {
    std::vector<std::function<bool()>> writes{
        [&] { return store().setText(latestPlayKey(subject), today(kShortDate)); }};
    if (newPlay) {
        // A negative stored count is taken as 0, so the next play makes it 1, and a count at
        // INT_MAX stays there instead of overflowing. The sum is made here, outside the write, so
        // that a repeat by together() does not count the play twice.
        const int plays = std::max(totalMain(subject), 0);
        const int next = plays < INT_MAX ? plays + 1 : INT_MAX;
        writes.push_back([=] { return store().setInt(totalMainKey(subject), next); });
    }
    return together(writes);
}

void StoredKeys::resetSubject(int subject, std::vector<std::vector<int>>& table) {
    // A subject outside the table changes nothing, neither in the store nor in memory.
    if (subject < 0 || static_cast<size_t>(subject) >= table.size()) return;
    auto& row = table[static_cast<size_t>(subject)];
    std::vector<std::function<bool()>> writes;
    for (size_t j = 0; j < row.size(); ++j) {
        const int level = static_cast<int>(j);
        // Captured by value: the writes run after the loop, when `level` no longer exists.
        writes.push_back([=] { return store().setBool(openedKey(subject, level), false); });
        writes.push_back([=] { return setDone(subject, level, false); });
        row[j] = 0;
    }
    together(writes);
}

// Each score is wrapped in its position in `scores`, which completeTryout() fills in subject
// order, so the position is the subject's index.
std::string StoredKeys::historyEntry(const std::string& date, const std::vector<int>& scores) {
    std::string entry = "<riwayat><tanggal>" + xmlEscaped(date) + "</tanggal><mapel>";
    for (size_t i = 0; i < scores.size(); ++i) {
        const std::string index = std::to_string(static_cast<int>(i));
        entry += "<" + index + ">" + std::to_string(scores[i]) + "</" + index + ">";
    }
    return entry + "</mapel></riwayat>";
}

bool StoredKeys::beginTryoutIfIdle(int subject) {
    // The stored date doubles as the sign that a try-out is running. A missing key reads as
    // kNoTryout, so a new store counts as idle. False means either a running try-out or a failed
    // write.
    if (tanggalUjian(kNoTryout) != kNoTryout) return false;
    return store().inOneTransaction([&] {
        return setTanggalUjian(today(kLongDate)) && setSedangUjian(true) && setJenisUjian(subject);
    });
}

bool StoredKeys::storeExamResult(int subject, int score, const std::string& record) {
    // Record and score go in together because completeTryout() takes a score above 0 as proof that
    // the exam was taken.
    return store().inOneTransaction([&] { return setXmlUjian(subject, record) && setNilaiUjian(subject, score); });
}

// Closes the try-out once each subject has a score or is listed in `untakeable`. With scores 80, 0
// and 60 it returns nullopt, unless subject 1 is listed; then the entry is written with its 0. A
// failed transaction also gives nullopt.
std::optional<std::string> StoredKeys::completeTryout(int subjectCount, const std::vector<int>& untakeable) {
    if (subjectCount <= 0) return std::nullopt;
    std::vector<int> scores;
    bool anyTaken = false;
    for (int i = 0; i < subjectCount; ++i) {
        scores.push_back(nilaiUjian(i));
        const bool waived = std::find(untakeable.begin(), untakeable.end(), i) != untakeable.end();
        if (scores.back() <= 0 && !waived) return std::nullopt;
        anyTaken = anyTaken || !waived;
    }
    if (!anyTaken) return std::nullopt;  // a bank without questions has no try-out to close
    // Built before the transaction, which overwrites the date and clears the scores it needs.
    const std::string entry = historyEntry(tanggalUjian(""), scores);
    const bool kept = store().inOneTransaction([&] {
        // The entry is added behind the earlier history, and the date goes back to kNoTryout so
        // that beginTryoutIfIdle() can start again.
        bool ok = setRiwayatTryout(riwayatTryout() + entry) && setSedangUjian(false) && setTanggalUjian(kNoTryout);
        // Zero scores mark the subjects as not yet taken for the next try-out. The first failed
        // write ends the loop.
        for (int i = 0; ok && i < subjectCount; ++i) ok = setNilaiUjian(i, 0);
        return ok;
    });
    if (!kept) return std::nullopt;
    return entry;
}

const std::vector<std::string>& StoredKeys::datedKeys() {
    // Two of these are whole keys; "latestplay_" and "waktu_main_" are beginnings, completed by a
    // subject and by a day.
    static const std::vector<std::string> keys{"latestplay_", "tanggal_ujian", "riwayat_tryout", "waktu_main_"};
    return keys;
}

std::string StoredKeys::playSecondsKey(const std::string& day) { return "waktu_main_" + day; }
// A negative stored value reads as 0, so it cannot eat into time added later.
int StoredKeys::playSeconds(const std::string& day) { return std::max(0, store().getInt(playSecondsKey(day), 0)); }
void StoredKeys::addPlaySeconds(const std::string& day, int seconds) {
    // Added in long long, since two large ints could overflow, and capped at INT_MAX before
    // storing. Negative seconds add nothing: 100 stored and -20 given stays 100.
    const long long total = static_cast<long long>(playSeconds(day)) + std::max(0, seconds);
    store().setInt(playSecondsKey(day), static_cast<int>(std::min<long long>(total, INT_MAX)));
}

std::string StoredKeys::today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // strftime returns 0 when the text does not fit the buffer, and the result is then an empty
    // string.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}
