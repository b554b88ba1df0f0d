#pragma once
// The one table of every key the game keeps in the settings store, with its type and its
// default, and the rules that change many keys at once. Screens read and write progress only
// through here, so no key or default is spelt twice.
#include <functional>
#include <string>
#include <vector>

class StoredKeys {
public:
    StoredKeys() = delete;

    // --- player ---
    static std::string username();  // "username" when never set
    static void setUsername(const std::string& name);
    static bool musicOff();
    static void setMusicOff(bool off);
    // Each practice or exam question is read aloud as it appears; off until chosen.
    static bool bacaOtomatis();
    static void setBacaOtomatis(bool on);

    // --- practice ---
    static int nyawa();  // lives, 5
    static void setNyawa(int lives);
    static int hint();  // help owned, 20
    static bool setHint(int count);  // false when not stored
    static bool udahKlikFb();
    static void setUdahKlikFb(bool taken);
    static bool udahKlikTwitter();
    static void setUdahKlikTwitter(bool taken);
    static bool done(int subject, int level);
    static bool setDone(int subject, int level, bool solved);  // false when not stored
    static bool opened(int subject, int level);
    static void setOpened(int subject, int level, bool open);
    static std::string latestPlay(int subject);  // "%d-%m-%Y", "" when never
    static void setLatestPlay(int subject, const std::string& date);
    static int totalMain(int subject);
    static void setTotalMain(int subject, int plays);

    // --- try-out ---
    static constexpr const char* kNoTryout = "00-00-0000";
    // The date the try-out under way began ("%d %B %Y"); `fallback` when absent (the exam
    // start reads kNoTryout, the subject list "").
    static std::string tanggalUjian(const std::string& fallback = kNoTryout);
    static void setTanggalUjian(const std::string& date);
    static bool sedangUjian();
    static void setSedangUjian(bool underway);
    static int jenisUjian();
    static void setJenisUjian(int subject);
    static int nilaiUjian(int subject);  // 0: not taken
    static void setNilaiUjian(int subject, int score);
    static std::string xmlUjian(int subject);
    static void setXmlUjian(int subject, const std::string& record);
    static std::string riwayatTryout();
    static void setRiwayatTryout(const std::string& history);

    // --- mini-games ---
    static int flappy();
    static void setFlappy(int best);

    // --- dates ---
    static constexpr const char* kShortDate = "%d-%m-%Y";  // last practice day
    static constexpr const char* kLongDate = "%d %B %Y";   // try-out dates
    static std::string today(const char* format);

    // --- the key names, for tests and diagnostics ---
    static std::string doneKey(int subject, int level);
    static std::string openedKey(int subject, int level);
    static std::string latestPlayKey(int subject);
    static std::string totalMainKey(int subject);
    static std::string nilaiKey(int subject);
    static std::string xmlKey(int subject);

    // --- rules over many keys ---
    // The settings' data reset: clears every solved flag (store and table) and nothing else.
    // `progress` hears "Menghapus Data\n<percent>%" after each level. Safe on a worker thread
    // while the screen blocks input. False when a write failed (a full disk, say): the reset
    // is then not done, whatever the table says.
    static bool resetSolved(std::vector<std::vector<int>>& table,
                            const std::function<void(const std::string&)>& progress);
    // A one-time reward of the help panel: the new help count and the reward's flag are
    // kept together or not at all. False when nothing was kept.
    enum class OneTimeReward { Like, Follow };
    static bool takeOneTimeReward(OneTimeReward reward, int newCount);
    // After declining to go on at game over: the subject's levels are locked and unsolved.
    static void resetSubject(int subject, std::vector<std::vector<int>>& table);
    // One history element ("<riwayat>...</riwayat>") for the try-out under way.
    static std::string historyEntry(const std::string& date, const std::vector<int>& scores);
    // Closes the try-out once every subject has a score above 0: appends the history entry,
    // clears the date, the flag and the scores. Returns false (and changes nothing) while a
    // subject is still untaken.
    static bool completeTryout(int subjectCount);
};
