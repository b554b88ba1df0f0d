/*
 * Keeps one name-ordered list of screens, which Registration objects fill during static
 * initialisation and which findScreen() and the factories from named() search when they are
 * called.
 */
#include "app/ScreenRegistry.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace screen {
namespace {

// Made on first use: registrations run during static initialisation, in any order.
std::vector<ScreenEntry>& entries() {
    static std::vector<ScreenEntry> all;
    return all;
}

}  // namespace

const std::vector<ScreenEntry>& registeredScreens() { return entries(); }

// The pointer leads into the list's vector, so it holds only until another registration inserts an
// entry.
const ScreenEntry* findScreen(const std::string& name) {
    for (const auto& entry : entries())
        if (entry.name == name) return &entry;
    return nullptr;
}

std::function<std::shared_ptr<engine::Scene>()> named(std::string name) {
    return [name = std::move(name)]() -> std::shared_ptr<engine::Scene> {
        if (const ScreenEntry* entry = findScreen(name)) return entry->create();
        engine::logWarning("screens: no screen is called \"%s\"", name.c_str());
        return nullptr;
    };
}

Registration::Registration(std::string name, std::function<std::shared_ptr<engine::Scene>()> create, bool reachable) {
    auto& all = entries();
    // Inserting at the lower bound keeps the name order: "Splash" lands after "Setting". A second
    // entry of the same name goes before the first, so findScreen() returns the later one.
    const auto at = std::lower_bound(all.begin(), all.end(), name,
                                     [](const ScreenEntry& e, const std::string& n) { return e.name < n; });
    all.insert(at, ScreenEntry{std::move(name), std::move(create), reachable});
}

}  // namespace screen
