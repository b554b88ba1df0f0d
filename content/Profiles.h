#pragma once
// The children who play on this device, each with a store of their own. The data folder
// holds "profiles/profiles.txt", the list that names every profile with its picture and which
// one plays now, and beside it one folder per profile ("profiles/<id>/settings.sqlite")
// holding exactly the game's keys. Every change to the list replaces the file whole, so a
// kill at any moment leaves either the old list or the new one.
//
// The store of a game from before profiles ("settings.sqlite" in the data folder) becomes the
// first profile: it is copied into the profile's folder, the list is written, and only then
// is the old file removed. A start that finds the old file and no list does the move again
// from the beginning; one that finds both finishes it by removing the old file. A profile is
// deleted by writing a list without it first and removing its folder after, and a start
// removes any folder the list does not name.
#include <optional>
#include <string>
#include <vector>

struct Profile {
    int id = 0;      // names its folder; never given to another profile
    int avatar = 0;  // 0 .. Profiles::kAvatars - 1
    std::string name;
};

class Profiles {
public:
    Profiles() = delete;

    static constexpr int kMaxProfiles = 8;
    static constexpr int kAvatars = 8;
    // The picture of each avatar, by index.
    static std::string avatarPicture(int avatar);

    // Reads the profiles of `dataDir` (finishing a move or a deletion a kill interrupted,
    // moving a store from before profiles into the first one, or making the first one on a
    // fresh device) and opens the store of the profile that plays: `wanted` by name when
    // given (made when no profile has that name and there is room), else the one that played
    // last. False when the profiles could not be kept on disk; the game then plays on the
    // store as it is.
    static bool startUp(const std::string& dataDir, const std::string& wanted = "");

    static const std::vector<Profile>& all();
    // The profile that plays now; null before startUp().
    static const Profile* current();
    // Several children share the device: the chooser opens before the main menu.
    static bool chooserDue();

    // Makes `id` the profile that plays and opens its store. False for an unknown id.
    static bool switchTo(int id);
    // A new profile (its store holds the name as the player's name); nullopt when there are
    // already kMaxProfiles or the list could not be written.
    static std::optional<int> add(const std::string& name, int avatar);
    // Removes the profile and then its store; the last profile stays. When it was the one
    // playing, the first other profile plays.
    static bool remove(int id);
    // Keeps the list's name of the profile that plays in step with the player's name.
    static void renameCurrent(const std::string& name);

    static std::string storeFile(int id);
    // The profile list's file in a data folder, and the store the game opens there.
    static std::string listFile(const std::string& dataDir);
    static std::string storeFileIn(const std::string& dataDir);
};
