#pragma once
// The player's pictures folder on a desktop, and copying a shared picture into it without
// ever replacing a picture already there.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace pictures {

// Reads one environment variable; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> processEnvironment(const std::string& name);

// The folder the desktop names for pictures: the XDG_PICTURES_DIR line of the user-dirs
// settings ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), then the
// XDG_PICTURES_DIR variable, then ~/Pictures. A setting that cannot be used is logged and
// the next one is tried.
std::filesystem::path userFolder(const Environment& env = processEnvironment);
// The same for documents: XDG_DOCUMENTS_DIR, then ~/Documents.
std::filesystem::path documentsFolder(const Environment& env = processEnvironment);

// The folder of an XDG_PICTURES_DIR line in a user-dirs file's text ("$HOME/Gambar" or an
// absolute path, quoted); nullopt when no line names a usable one. The last such line counts,
// as it would for the shell that reads the file.
std::optional<std::filesystem::path> fromUserDirs(const std::string& text, const std::string& home,
                                                  const std::string& key = "XDG_PICTURES_DIR");

// How a notice names `folder` to a parent: its path below the home folder ("Gambar/Nurvelo",
// the desktop's own name of the pictures folder), or the folder as it is when it lies
// elsewhere, so no notice spells out the home folder.
std::string folderForPeople(const std::filesystem::path& folder, const std::string& home);

// The copy's name for a share at `local`: a name without a number of its own (the
// certificate's) gets the date and time put in, "SertifikatMadrasah_2024-02-03_09.05.07.png";
// one that carries its time already (a question's) is kept.
std::string copyName(const std::string& fileName, const std::tm& local);

// Copies `source` into `folder` (made when missing) as `name`, or as name-2, name-3, ...
// when that is taken. The target of the copy; nullopt with `error` set when it fails, in
// which case no part of a copy is left behind.
std::optional<std::filesystem::path> copyWithoutReplacing(const std::filesystem::path& source,
                                                          const std::filesystem::path& folder,
                                                          const std::string& name, std::error_code& error);

}  // namespace pictures
