#pragma once
// Every file step the game's saved data takes besides the settings store's own rows: whole
// text files replaced atomically, a store copied into a new file, a store's folder removed.
// Each step that changes the disk is synced before the call returns, and a test can stop the
// process just before any of them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::StoreFiles {

// The file's bytes, or nullopt when it cannot be read.
std::optional<std::string> read(const std::string& path);
// Writes `text` to "<path>.part", syncs it, and renames it over `path`: readers see the old
// file or the new one, never a part.
bool writeAtomically(const std::string& path, const std::string& text);
// Copies the settings store in `from` (its log played back) to `to` through "<to>.part",
// renamed in place once whole.
bool copyStore(const std::string& from, const std::string& to);
// Removes a store file with the journal files beside it.
bool removeStore(const std::string& path);
// Removes a folder and everything in it.
bool removeFolder(const std::string& path);
bool makeFolder(const std::string& path);
// The names of the folders directly in `path`, in no order; none when it cannot be read.
std::vector<std::string> foldersIn(const std::string& path);
bool exists(const std::string& path);

// Called just before each step above that changes the disk, so a test can stop the process
// at any of them. Empty to turn it off.
void setBeforeEachWriteForTesting(std::function<void()> hook);

}  // namespace engine::StoreFiles
