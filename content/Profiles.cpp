/*
 * Keeps a small text list of profiles and points the game's one SettingsStore at the file of the
 * profile that plays. startUp() comes first: it loads, rebuilds or creates the list, tidies the
 * disk, and only then lets the other calls change anything. Those work on list_, the copy in
 * memory, mostly by changing a second copy, saving it and taking it over once the write has
 * succeeded. The store locator takes another path: it reads the list from disk on each call and
 * needs none of this state.
 */
#include "content/Profiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoreFiles.h"

using engine::SettingsStore;
namespace files = engine::StoreFiles;

namespace {

constexpr const char* kFolder = "profiles";
constexpr const char* kListName = "profiles.txt";
constexpr const char* kStoreName = "settings.sqlite";
constexpr const char* kHeader = "nurvelo-profiles 1";
constexpr const char* kDefaultName = "username";  // the name a store without one shows

// In a loaded list, current is the id of one of the profiles and next is above every id in use;
// parse() and fromFolders() restore both rules.
struct List {
    int current = 0;
    int next = 1;
    std::vector<Profile> profiles;
    bool moving = false;  // the old store was copied into the first profile and may still be there
};

// The state that the public calls share. started_ is true only while list_ stands for a list kept
// on disk; until then switching, adding, removing and renaming are refused.
std::string dataDir_;
List list_;
bool started_ = false;

std::string joined(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

std::string folderOf(const std::string& dataDir) { return joined(dataDir, kFolder); }
std::string profileFolder(const std::string& dataDir, int id) { return joined(folderOf(dataDir), std::to_string(id)); }
std::string storeOf(const std::string& dataDir, int id) { return joined(profileFolder(dataDir, id), kStoreName); }
std::string legacyStore(const std::string& dataDir) { return joined(dataDir, kStoreName); }

// One line per profile; a name is kept on one line.
std::string oneLine(std::string name) {
    std::replace_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return name;
}

// A list with one profile reads "nurvelo-profiles 1", "current 2", "next 4", "profile 2 5 Blue
// Cat", each on its own line. The name comes last because it may hold blanks. parse() must accept
// whatever is written here.
std::string format(const List& list) {
    std::ostringstream out;
    out << kHeader << "\ncurrent " << list.current << "\nnext " << list.next << "\n";
    if (list.moving) out << "moving\n";
    for (const Profile& p : list.profiles) out << "profile " << p.id << " " << p.avatar << " " << oneLine(p.name) << "\n";
    return out.str();
}

// Returns nullopt for a wrong header, an unknown word, a bad number or a list without profiles,
// which sends startUp() to the folders. Smaller slips are mended: an avatar out of range is
// clamped, a repeated id keeps its first line, and blank lines are passed over.
std::optional<List> parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    List list;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "current") {
            if (!(words >> list.current)) return std::nullopt;
        } else if (word == "next") {
            if (!(words >> list.next)) return std::nullopt;
        } else if (word == "moving") {
            list.moving = true;
        } else if (word == "profile") {
            Profile p;
            if (!(words >> p.id >> p.avatar) || p.id <= 0) return std::nullopt;
            words.get();  // the one blank before the name
            std::getline(words, p.name);
            p.avatar = std::clamp(p.avatar, 0, Profiles::kAvatars - 1);
            const bool twice = std::any_of(list.profiles.begin(), list.profiles.end(),
                                           [&](const Profile& q) { return q.id == p.id; });
            if (!twice) list.profiles.push_back(p);
        } else if (!word.empty()) {
            return std::nullopt;
        }
    }
    if (list.profiles.empty()) return std::nullopt;
    // An id at or below one in use must not be handed out again: with profiles 1 and 4 and "next
    // 2", next becomes 5.
    for (const Profile& p : list.profiles) list.next = std::max(list.next, p.id + 1);
    const bool known = std::any_of(list.profiles.begin(), list.profiles.end(),
                                   [&](const Profile& p) { return p.id == list.current; });
    // Also covers a list without a "current" line, since current is then 0 and ids start at 1.
    if (!known) list.current = list.profiles.front().id;
    return list;
}

// The player's name a store holds, read without disturbing the store the game has open.
std::string nameIn(const std::string& store) {
    // A reader of its own, so the shared instance keeps the file it has open.
    SettingsStore reader;
    reader.open(store);
    return reader.getText("username", kDefaultName);
}

// A list that cannot be read is made again from the profile folders there are, so no child's
// progress goes missing with it.
List fromFolders(const std::string& dataDir) {
    List list;
    for (const std::string& name : files::foldersIn(folderOf(dataDir))) {
        int id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        // Only names that add() could have written count. "3x" leaves characters unread, and "07"
        // reads as 7 but is written back as "7", so both are passed over.
        if (error != std::errc() || end != name.data() + name.size() || std::to_string(id) != name) continue;
        if (id <= 0 || !files::exists(storeOf(dataDir, id))) continue;
        // The picture was kept only in the lost list, so it starts again at 0; the name comes back
        // from the profile's own store.
        list.profiles.push_back({id, 0, nameIn(storeOf(dataDir, id))});
    }
    // Sorted as numbers, so 2 comes before 10, and the lowest id becomes the current profile
    // below.
    std::sort(list.profiles.begin(), list.profiles.end(), [](const Profile& a, const Profile& b) { return a.id < b.id; });
    for (const Profile& p : list.profiles) list.next = std::max(list.next, p.id + 1);
    if (!list.profiles.empty()) list.current = list.profiles.front().id;
    return list;
}

// Writes under dataDir_, so startUp() has to set that before its first save.
bool save(const List& list) { return files::writeAtomically(joined(folderOf(dataDir_), kListName), format(list)); }

// The first profile: the store from before profiles moved in, or a new empty one.
std::optional<List> firstProfile(const std::string& dataDir) {
    const std::string legacy = legacyStore(dataDir);
    List list;
    list.current = 1;
    list.next = 2;
    // The steps run in the order folder, copy, list. A failure before the list is written returns
    // with the old store still in place, and startUp() goes on playing from it.
    if (!files::makeFolder(profileFolder(dataDir, 1))) return std::nullopt;
    std::string name = kDefaultName;
    list.moving = files::exists(legacy);
    if (list.moving) {
        // The game may have the store open on the file about to move.
        SettingsStore::instance().close();
        if (!files::copyStore(legacy, storeOf(dataDir, 1))) return std::nullopt;
        name = nameIn(storeOf(dataDir, 1));
        engine::log("profiles: the saved progress moved into the first profile");
    }
    list.profiles.push_back({1, 0, name});
    // From this write on, storeFileIn() leads to the profile's folder. The "moving" line goes out
    // with it, so that a later start still knows the old file was copied and may be removed.
    if (!files::writeAtomically(joined(folderOf(dataDir), kListName), format(list))) return std::nullopt;
    return list;
}

// What a kill left half done: the old store of a finished move, the folders of deleted
// profiles. An old store the list does not say it moved is someone's progress: it stays.
void tidy(const std::string& dataDir, List& list) {
    if (list.moving) {
        // An old store that is already gone counts as removed: a kill may have come between the
        // removal and the rewriting of the list.
        if (!files::exists(legacyStore(dataDir)) || files::removeStore(legacyStore(dataDir))) {
            List moved = list;
            moved.moving = false;
            // The flag is dropped in memory only once it is dropped on disk; otherwise the next
            // start tries again.
            if (files::writeAtomically(joined(folderOf(dataDir), kListName), format(moved))) list = moved;
        }
    } else if (files::exists(legacyStore(dataDir))) {
        engine::log("profiles: %s was never moved into a profile; it is left as it is", legacyStore(dataDir).c_str());
    }
    for (const std::string& name : files::foldersIn(folderOf(dataDir))) {
        // Compared as text, so a folder must carry exactly the id as add() writes it to be kept.
        const bool named = std::any_of(list.profiles.begin(), list.profiles.end(),
                                       [&](const Profile& p) { return std::to_string(p.id) == name; });
        if (!named) files::removeFolder(joined(folderOf(dataDir), name));
    }
}

// The pointer leads into list_ and is void once list_ is assigned or its profiles change.
Profile* find(int id) {
    for (Profile& p : list_.profiles)
        if (p.id == id) return &p;
    return nullptr;
}

bool openCurrent() {
    auto& store = SettingsStore::instance();
    const std::string file = storeOf(dataDir_, list_.current);
    // Leaves the store alone when it is already open on the right file, as after choosing the
    // profile that plays.
    if (store.isOpen() && store.path() == file) return true;
    return store.open(file);
}

// The game's store is wherever the list says the current profile keeps it.
const bool kLocated = [] {
    // Set during static initialisation, so the locator does not depend on startUp() having run.
    SettingsStore::setFileLocator([](const std::string& dataDir) { return Profiles::storeFileIn(dataDir); });
    return true;
}();

}  // namespace

// An index out of range still names a picture: 9 gives "profil/avatar7.png" and -1 gives
// "profil/avatar0.png".
std::string Profiles::avatarPicture(int avatar) {
    return "profil/avatar" + std::to_string(std::clamp(avatar, 0, kAvatars - 1)) + ".png";
}

std::string Profiles::listFile(const std::string& dataDir) { return joined(folderOf(dataDir), kListName); }

// Without a readable list the answer is the store from before profiles, the file firstProfile()
// looks for.
std::string Profiles::storeFileIn(const std::string& dataDir) {
    const auto text = files::read(listFile(dataDir));
    if (!text) return legacyStore(dataDir);
    const auto list = parse(*text);
    if (!list) return legacyStore(dataDir);
    return storeOf(dataDir, list->current);
}

std::string Profiles::storeFile(int id) { return storeOf(dataDir_, id); }

bool Profiles::startUp(const std::string& dataDir, const std::string& wanted) {
    (void)kLocated;
    dataDir_ = dataDir;
    started_ = false;
    auto& store = SettingsStore::instance();
    std::optional<List> list;
    if (const auto text = files::read(listFile(dataDir))) {
        list = parse(*text);
        if (!list) {
            engine::logWarning("profiles: %s cannot be read; the list is made again from the profiles' folders",
                               listFile(dataDir).c_str());
            list = fromFolders(dataDir);
            // No usable folder either: the list is dropped, so firstProfile() below starts as on a
            // new device.
            if (list->profiles.empty()) list.reset();
            else save(*list);
        }
    }
    if (!list) list = firstProfile(dataDir);
    if (!list) {
        engine::logWarning("profiles: they could not be kept in %s; playing on the store as it is", dataDir.c_str());
        // This list lives in memory only, so that all() has one profile to show. started_ stays
        // false, so nothing tries to save it.
        list_ = List{1, 2, {{1, 0, kDefaultName}}};
        // A store already open (in memory, when nothing can be written) plays on as it is.
        if (!store.isOpen()) store.open(legacyStore(dataDir));
        return false;
    }
    list_ = *list;
    dataDir_ = dataDir;
    tidy(dataDir, list_);
    // Has to come before the search for `wanted`, because add() refuses to work until it is set.
    started_ = true;
    if (!wanted.empty()) {
        const auto named = std::find_if(list_.profiles.begin(), list_.profiles.end(),
                                        [&](const Profile& p) { return p.name == wanted; });
        if (named != list_.profiles.end()) {
            list_.current = named->id;
            save(list_);
        } else if (const auto made = add(wanted, 0)) {
            // add() leaves the current profile as it was, so the new one is chosen here. If add()
            // fails, the profile that played last goes on.
            list_.current = *made;
            save(list_);
        } else {
            engine::logWarning("profiles: no room for a profile called \"%s\"", wanted.c_str());
        }
    }
    return openCurrent();
}

const std::vector<Profile>& Profiles::all() { return list_.profiles; }

const Profile* Profiles::current() { return started_ ? find(list_.current) : nullptr; }

bool Profiles::chooserDue() { return started_ && list_.profiles.size() > 1; }

bool Profiles::switchTo(int id) {
    if (!started_ || !find(id)) return false;
    if (list_.current != id) {
        // The change is made on a copy, so that a failed save can be told from a kept one before
        // list_ is touched.
        List changed = list_;
        changed.current = id;
        if (save(changed)) list_ = changed;
        else list_.current = id;  // plays on; the list names the old one at the next start
    }
    return openCurrent();
}

std::optional<int> Profiles::add(const std::string& name, int avatar) {
    if (!started_ || static_cast<int>(list_.profiles.size()) >= kMaxProfiles) return std::nullopt;
    List changed = list_;
    // With next at 4 the new profile is 4 and next becomes 5. On failure the copy is dropped, and
    // the same id is offered again.
    const int id = changed.next++;
    if (!files::makeFolder(profileFolder(dataDir_, id))) return std::nullopt;
    {
        // The new store is filled through an object of its own, before the list names the profile,
        // so the list never points to a profile without its name.
        SettingsStore fresh;
        fresh.open(storeOf(dataDir_, id));
        if (!fresh.setText("username", name)) return std::nullopt;
    }
    // The list takes the name on one line, while the store keeps it as given.
    changed.profiles.push_back({id, std::clamp(avatar, 0, kAvatars - 1), oneLine(name)});
    if (!save(changed)) {
        files::removeFolder(profileFolder(dataDir_, id));
        return std::nullopt;
    }
    list_ = changed;
    return id;
}

bool Profiles::remove(int id) {
    if (!started_ || !find(id) || list_.profiles.size() <= 1) return false;
    List changed = list_;
    changed.profiles.erase(std::remove_if(changed.profiles.begin(), changed.profiles.end(),
                                          [&](const Profile& p) { return p.id == id; }),
                           changed.profiles.end());
    const bool playing = changed.current == id;
    if (playing) changed.current = changed.profiles.front().id;
    if (!save(changed)) return false;
    list_ = changed;
    // The game's store must leave the deleted profile's file before its folder goes.
    if (playing) openCurrent();
    files::removeFolder(profileFolder(dataDir_, id));
    return true;
}

void Profiles::renameCurrent(const std::string& name) {
    Profile* p = started_ ? find(list_.current) : nullptr;
    // Compared in the one-line form the list holds, so an unchanged name costs no write.
    if (!p || p->name == oneLine(name)) return;
    List changed = list_;
    for (Profile& q : changed.profiles)
        if (q.id == list_.current) q.name = oneLine(name);
    if (save(changed)) list_ = changed;
}
