#include "content/StoredKeys.h"

#include <cmath>
#include <ctime>

#include "engine/platform/SettingsStore.h"

namespace {

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

std::string pair(const char* prefix, int a, int b) { return prefix + std::to_string(a) + "_" + std::to_string(b); }

// The date is the only text in a history entry that does not come from numbers; keep the
// record well formed whatever it holds.
std::string xmlEscaped(const std::string& text) {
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

}  // namespace

std::string StoredKeys::doneKey(int subject, int level) { return pair("done", subject, level); }
std::string StoredKeys::openedKey(int subject, int level) { return pair("opened", subject, level); }
std::string StoredKeys::latestPlayKey(int subject) { return "latestplay_" + std::to_string(subject); }
std::string StoredKeys::totalMainKey(int subject) { return "total_main_" + std::to_string(subject); }
std::string StoredKeys::nilaiKey(int subject) { return "nilai_" + std::to_string(subject) + "_ujian"; }
std::string StoredKeys::xmlKey(int subject) { return "xml" + std::to_string(subject) + "_ujian"; }

std::string StoredKeys::username() { return store().getText("username", "username"); }
void StoredKeys::setUsername(const std::string& name) { store().setText("username", name); }
bool StoredKeys::musicOff() { return store().getBool("music_off", false); }
void StoredKeys::setMusicOff(bool off) { store().setBool("music_off", off); }
bool StoredKeys::bacaOtomatis() { return store().getBool("baca_otomatis", false); }
void StoredKeys::setBacaOtomatis(bool on) { store().setBool("baca_otomatis", on); }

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

std::string StoredKeys::tanggalUjian(const std::string& fallback) { return store().getText("tanggal_ujian", fallback); }
void StoredKeys::setTanggalUjian(const std::string& date) { store().setText("tanggal_ujian", date); }
bool StoredKeys::sedangUjian() { return store().getBool("sedang_ujian", false); }
void StoredKeys::setSedangUjian(bool underway) { store().setBool("sedang_ujian", underway); }
int StoredKeys::jenisUjian() { return store().getInt("jenis_ujian", 0); }
void StoredKeys::setJenisUjian(int subject) { store().setInt("jenis_ujian", subject); }
int StoredKeys::nilaiUjian(int subject) { return store().getInt(nilaiKey(subject), 0); }
void StoredKeys::setNilaiUjian(int subject, int score) { store().setInt(nilaiKey(subject), score); }
std::string StoredKeys::xmlUjian(int subject) { return store().getText(xmlKey(subject), ""); }
void StoredKeys::setXmlUjian(int subject, const std::string& record) { store().setText(xmlKey(subject), record); }
std::string StoredKeys::riwayatTryout() { return store().getText("riwayat_tryout", ""); }
void StoredKeys::setRiwayatTryout(const std::string& history) { store().setText("riwayat_tryout", history); }

int StoredKeys::flappy() { return store().getInt("flappy", 0); }
void StoredKeys::setFlappy(int best) { store().setInt("flappy", best); }

bool StoredKeys::resetSolved(std::vector<std::vector<int>>& table,
                             const std::function<void(const std::string&)>& progress) {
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

bool StoredKeys::takeOneTimeReward(OneTimeReward reward, int newCount) {
    const char* flag = reward == OneTimeReward::Like ? "udah_klik_fb" : "udah_klik_twitter";
    return store().inOneTransaction(
        [&] { return store().setInt("hint", newCount) && store().setBool(flag, true); });
}

void StoredKeys::resetSubject(int subject, std::vector<std::vector<int>>& table) {
    if (subject < 0 || static_cast<size_t>(subject) >= table.size()) return;
    auto& row = table[static_cast<size_t>(subject)];
    for (size_t j = 0; j < row.size(); ++j) {
        setOpened(subject, static_cast<int>(j), false);
        setDone(subject, static_cast<int>(j), false);
        row[j] = 0;
    }
}

std::string StoredKeys::historyEntry(const std::string& date, const std::vector<int>& scores) {
    std::string entry = "<riwayat><tanggal>" + xmlEscaped(date) + "</tanggal><mapel>";
    for (size_t i = 0; i < scores.size(); ++i) {
        const std::string index = std::to_string(static_cast<int>(i));
        entry += "<" + index + ">" + std::to_string(scores[i]) + "</" + index + ">";
    }
    return entry + "</mapel></riwayat>";
}

bool StoredKeys::completeTryout(int subjectCount) {
    if (subjectCount <= 0) return false;
    std::vector<int> scores;
    for (int i = 0; i < subjectCount; ++i) {
        scores.push_back(nilaiUjian(i));
        if (scores.back() <= 0) return false;
    }
    // The history first: should the app stop half-way, a try-out is never lost.
    setRiwayatTryout(riwayatTryout() + historyEntry(tanggalUjian(today(kLongDate)), scores));
    setSedangUjian(false);
    setTanggalUjian(kNoTryout);
    for (int i = 0; i < subjectCount; ++i) setNilaiUjian(i, 0);
    return true;
}

std::string StoredKeys::today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}
