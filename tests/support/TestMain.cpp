// The main of every test binary: tests run headless and silent unless told otherwise, and the
// sanitizer builds get their options from here (the test runner's environment can override).
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
// Read by the sanitizer runtimes before main runs.
const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// Leaks inside the system's graphics and font libraries are theirs, not ours.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libjvm\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libpulse\n";
}
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
