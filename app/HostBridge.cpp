/*
 * Holds the installed bridge in a function-local static, created on first use; current() lends it
 * without sharing ownership.
 */
#include "app/HostBridge.h"

namespace {
std::shared_ptr<HostBridge>& installed() {
    static std::shared_ptr<HostBridge> bridge;
    return bridge;
}
}  // namespace

void HostBridge::install(std::shared_ptr<HostBridge> bridge) { installed() = std::move(bridge); }
HostBridge* HostBridge::current() { return installed().get(); }
