#include "engine/testing/TestHooks.h"

#include <algorithm>

namespace engine::testing {
namespace {

// Made on first use: registrations run during static initialisation, in any order.
std::vector<TestHook>& hooks() {
    static std::vector<TestHook> all;
    return all;
}

}  // namespace

void addTestHook(TestHook hook) {
    auto& all = hooks();
    const auto at = std::lower_bound(all.begin(), all.end(), hook.name,
                                     [](const TestHook& h, const std::string& n) { return h.name < n; });
    all.insert(at, std::move(hook));
}

const std::vector<TestHook>& testHooks() { return hooks(); }

const TestHook* findTestHook(const std::string& name) {
    for (const TestHook& hook : hooks())
        if (hook.name == name) return &hook;
    return nullptr;
}

}  // namespace engine::testing
