#pragma once
// Shortcuts the game offers its tests and the random exerciser for what random input cannot
// be expected to do (answer a grown-up's sum, say). A scenario runs one with `test-hook NAME`;
// the exerciser sends that line now and then while the hook is ready. No screen calls them.
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

struct TestHook {
    std::string name;
    std::function<bool()> ready;  // whether running it now would do something
    std::function<void()> run;
};

// Registered once, from a file-scope object of the part of the game that offers it.
void addTestHook(TestHook hook);
const std::vector<TestHook>& testHooks();
const TestHook* findTestHook(const std::string& name);

}  // namespace engine::testing
