#pragma once
// The one table of every key the game keeps in the settings store, with its type and its
// default, and the rules that change many keys at once. Screens read and write progress only
// through here, so no key or default is spelt twice.
#include <functional>
#include <optional>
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
    static bool setTanggalUjian(const std::string& date);
    static bool sedangUjian();
    static bool setSedangUjian(bool underway);
    static int jenisUjian();
    static bool setJenisUjian(int subject);
    static int nilaiUjian(int subject);  // 0: not taken
    static bool setNilaiUjian(int subject, int score);
    static std::string xmlUjian(int subject);
    static bool setXmlUjian(int subject, const std::string& record);
    static std::string riwayatTryout();
    static bool setRiwayatTryout(const std::string& history);

    // --- mini-games ---
    static int flappy();
    static void setFlappy(int best);

    // --- time played ---
    // Seconds played on a day (kDayKeyDate), counted while the game runs in front.
    static int playSeconds(const std::string& day);
    static void addPlaySeconds(const std::string& day, int seconds);

    // --- dates ---
    static constexpr const char* kShortDate = "%d-%m-%Y";  // last practice day
    static constexpr const char* kLongDate = "%d %B %Y";   // try-out dates
    static constexpr const char* kDayKeyDate = "%Y-%m-%d"; // the day in a time-played key
    static std::string today(const char* format);
    // The keys, by the start of their names, whose values hold such a date.
    static const std::vector<std::string>& datedKeys();

    // --- the key names, for tests and diagnostics ---
    static std::string doneKey(int subject, int level);
    static std::string openedKey(int subject, int level);
    static std::string latestPlayKey(int subject);
    static std::string totalMainKey(int subject);
    static std::string nilaiKey(int subject);
    static std::string xmlKey(int subject);
    static std::string playSecondsKey(const std::string& day);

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
    // A right answer: the level is solved and the next one opened, both or neither.
    static bool solveLevel(int subject, int level);
    // A play screen is built: today becomes the subject's last play day and, when the play was
    // begun from the level grid (`newPlay`), its play count grows by one (held at the largest
    // int, and a negative count taken as 0), in one transaction.
    static bool notePlay(int subject, bool newPlay);
    // After declining to go on at game over: the subject's levels are locked and unsolved, in
    // one transaction.
    static void resetSubject(int subject, std::vector<std::vector<int>>& table);
    // The first exam of a try-out dates it: when no try-out is under way, stores today's date,
    // the under-way flag and `subject` as the one it began with. True when it did.
    static bool beginTryoutIfIdle(int subject);
    // The end of a subject's exam: its answer record, then its score, in one transaction, so a
    // score never stands beside another exam's answers.
    static bool storeExamResult(int subject, int score, const std::string& record);
    // One history element ("<riwayat>...</riwayat>") for the try-out under way.
    static std::string historyEntry(const std::string& date, const std::vector<int>& scores);
    // Closes the try-out once every subject has a score above 0: appends the history entry
    // (dated with "tanggal_ujian", "" when absent), clears the date, the flag and the scores, all
    // in one store transaction, so an app killed halfway neither loses the try-out nor keeps
    // it twice. Subjects listed in `untakeable` (no questions to ask) are not waited for; they
    // are recorded with their score. Returns the entry appended, or nullopt (nothing changed)
    // while a subject is still untaken or the store could not keep the writes.
    static std::optional<std::string> completeTryout(int subjectCount, const std::vector<int>& untakeable = {});
};
