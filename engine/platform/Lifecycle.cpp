/*
 * Keeps a background flag and a list of listeners that do not touch each other: entering a state
 * only flips the flag and reports whether it changed, and the listeners hear nothing until notify
 * is called.
 */
#include "engine/platform/Lifecycle.h"

namespace engine {

int Lifecycle::addListener(std::function<void(LifecycleEvent)> listener) {
    if (!listener) return -1;
    const int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Lifecycle::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Lifecycle::clearListeners() { listeners_.clear(); }

bool Lifecycle::enterBackground() {
    if (background_) return false;
    background_ = true;
    return true;
}

bool Lifecycle::enterForeground() {
    if (!background_) return false;
    background_ = false;
    return true;
}

void Lifecycle::notify(LifecycleEvent event) {
    // A listener may add or remove listeners.
    const auto listeners = listeners_;
    // A listener removed during this loop still hears the current event; one added waits for the
    // next.
    for (const auto& entry : listeners) entry.second(event);
}

}  // namespace engine
