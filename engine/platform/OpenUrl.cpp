/*
 * Notes each requested link in a process-wide list guarded by a mutex, then logs it or passes it
 * to SDL, as a flag decides.
 */
#include "engine/platform/OpenUrl.h"

#include <SDL.h>

#include <mutex>

#include "engine/base/Log.h"

namespace engine {
namespace {
std::mutex mutex;
std::vector<std::string> record;
bool recordOnly = false;
}  // namespace

bool OpenUrl::open(const std::string& url) {
    {
        std::lock_guard lock(mutex);
        // Recorded before the attempt, so a link SDL refuses is listed too.
        record.push_back(url);
    }
    if (recordOnly) {
        log("open url: %s", url.c_str());
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("open url: %s could not be opened: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::string> OpenUrl::opened() {
    std::lock_guard lock(mutex);
    return record;
}

void OpenUrl::setRecordOnly(bool on) { recordOnly = on; }

void OpenUrl::clearRecord() {
    std::lock_guard lock(mutex);
    record.clear();
}

}  // namespace engine
