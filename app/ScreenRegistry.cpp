#include "app/ScreenRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace screen {
namespace {

// Made on first use: registrations run during static initialisation, in any order.
std::vector<ScreenEntry>& entries() {
    static std::vector<ScreenEntry> all;
    return all;
}

}  // namespace

const std::vector<ScreenEntry>& registeredScreens() { return entries(); }

const ScreenEntry* findScreen(const std::string& name) {
    for (const auto& entry : entries())
        if (entry.name == name) return &entry;
    return nullptr;
}

void readAhead(const std::string& name) {
    if (const ScreenEntry* entry = findScreen(name); entry && entry->pictures)
        engine::TextureCache::instance().readAhead(entry->pictures());
}

std::function<std::shared_ptr<engine::Scene>()> named(std::string name) {
    readAhead(name);
    return [name = std::move(name)]() -> std::shared_ptr<engine::Scene> {
        if (const ScreenEntry* entry = findScreen(name)) return entry->create();
        engine::logWarning("screens: no screen is called \"%s\"", name.c_str());
        return nullptr;
    };
}

Registration::Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable,
                           std::vector<std::string> pictures)
    : Registration(std::move(name), std::move(create), reachable,
                   pictures.empty() ? std::function<std::vector<std::string>()>{}
                                    : [pictures = std::move(pictures)] { return pictures; }) {}

Registration::Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable,
                           std::function<std::vector<std::string>()> pictures) {
    auto& all = entries();
    const auto at = std::lower_bound(all.begin(), all.end(), name,
                                     [](const ScreenEntry& e, const std::string& n) { return e.name < n; });
    all.insert(at, ScreenEntry{std::move(name), std::move(create), reachable, std::move(pictures)});
}

}  // namespace screen
