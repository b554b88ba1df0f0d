#pragma once
// Asset lookup over search paths (the source asset tree, then generated assets such as
// fonts) and the per-user writable folder.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& instance();

    // Starts with the default search paths (the build's asset tree, then generated assets).
    FileUtils();

    // The installed asset tree when the program runs installed (see installedAssetDir),
    // otherwise the build's asset tree, then its generated assets; each ends with '/'.
    static std::vector<std::string> defaultSearchPaths();
    // The installed assets beside the running program (../share/nurvelo from its folder, as
    // the install rules lay it out), ending with '/'; "" when there is none there.
    static std::string installedAssetDir();

    // Search paths are tried in order; an absolute or ./-relative name is used as it is.
    // Every stored path ends with '/'.
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> searchPaths() const;  // a copy: another thread may change them
    void addSearchPath(const std::string& path, bool front = false);

    // Full path of an asset, or "" when no search path has it. A missing asset is logged once
    // as a warning naming the file.
    std::string fullPathFor(const std::string& name) const;

    // Pictures drawn at `scale` times their design size (2 or 3) that stand for the pictures
    // of one search path: `folder` mirrors `searchPath`'s tree. The build's asset tree has its
    // sets under the generated assets ("2x/", "3x/").
    void setScaledFolder(const std::string& searchPath, int scale, const std::string& folder);
    void clearScaledFolders();
    struct ScaledPath {
        std::string path;      // the file to read, "" when the asset is missing
        int scale = 1;         // its pixels per design unit
        std::string basePath;  // the design-size file it stands for
    };
    // An asset found as fullPathFor finds it, then replaced by the largest set of its own
    // search path, at most `scale`, that has it. A search path without sets, or a set
    // without the file, gives the design-size file.
    ScaledPath fullPathForScale(const std::string& name, int scale) const;
    bool isFileExist(const std::string& nameOrPath) const;  // asset name or absolute path; silent
    std::optional<std::vector<uint8_t>> readBytes(const std::string& nameOrPath) const;
    std::optional<std::string> readText(const std::string& nameOrPath) const;
    // Writes atomically (temporary file, then rename), so a reader never sees half a file.
    // The folder must exist; a failure is logged and leaves any earlier file untouched.
    bool writeBytes(const std::string& path, const void* data, size_t size) const;

    // Per-user data folder ($XDG_DATA_HOME/NAME or ~/.local/share/NAME, NAME being the app's
    // folder name) or --data-dir; always ends with '/', created on first use.
    std::string getWritablePath() const;
    // An empty dir goes back to the per-user default; a relative one is made absolute now.
    void setWritablePath(const std::string& dir);
    // The name of the per-user data folder; the app gives its own.
    void setAppFolderName(const std::string& name);
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with parents

    // Forgets the once-only missing-asset warnings (tests).
    void resetWarnings();

private:
    // Full path of an existing asset or "", without logging.
    std::string resolve(const std::string& name) const;
    // The search path `name` resolves under ("" for a direct name or a missing one).
    std::string resolveDir(const std::string& name, std::string& path) const;

    struct ScaledFolder {
        std::string searchPath, folder;
        int scale;
    };
    std::vector<ScaledFolder> scaledFolders_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string appFolder_ = "app";
    mutable std::vector<std::string> warned_;
    mutable std::mutex mutex_;  // guards the members above: worker threads read files too
};

}  // namespace engine
