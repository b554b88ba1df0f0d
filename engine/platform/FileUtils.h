#pragma once
// Asset lookup over search paths (the source asset tree, then generated assets such as
// fonts) and the per-user writable folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Search paths are tried in order; an absolute or ./-relative name is used as it is.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void addSearchPath(const std::string& path, bool front = false);

    // Full path of an asset, or "" when no search path has it. A missing asset is logged once
    // as a warning naming the file.
    std::string fullPathFor(const std::string& name) const;
    bool isFileExist(const std::string& nameOrPath) const;  // asset name or absolute path; silent
    std::optional<std::vector<uint8_t>> readBytes(const std::string& nameOrPath) const;
    std::optional<std::string> readText(const std::string& nameOrPath) const;
    // Writes atomically (temporary file, then rename), so a reader never sees half a file.
    bool writeBytes(const std::string& path, const void* data, size_t size) const;

    // Per-user data folder ($XDG_DATA_HOME/nurvelo or ~/.local/share/nurvelo) or --data-dir;
    // always ends with '/', created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with parents

    // Forgets the once-only missing-asset warnings (tests).
    void resetWarnings();

private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
