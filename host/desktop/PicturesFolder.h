#pragma once
// The player's pictures folder on a desktop.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pictures {

// Reads one environment variable; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> processEnvironment(const std::string& name);

// The folder the desktop names for pictures: the XDG_PICTURES_DIR line of the user-dirs
// settings ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), then the
// XDG_PICTURES_DIR variable, then ~/Pictures. A setting that cannot be used is logged and
// the next one is tried.
std::filesystem::path userFolder(const Environment& env = processEnvironment);

// The folder of an XDG_PICTURES_DIR line in a user-dirs file's text ("$HOME/Gambar" or an
// absolute path, quoted); nullopt when no line names a usable one. The last such line counts,
// as it would for the shell that reads the file.
std::optional<std::filesystem::path> fromUserDirs(const std::string& text, const std::string& home);

}  // namespace pictures
