// A window on an X server that offers no direct rendering (a virtual one, a machine without a
// graphics card) draws in software without loading the GL driver to find that out: nothing of
// it stays mapped in the process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/Window.h"
#include "tests/e2e/Xvfb.h"

namespace {

// The lines of /proc/self/maps naming a GL library or driver.
std::string glMappings() {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line)) {
        for (const char* gl : {"libGL", "libEGL", "_dri.so", "libgallium", "libLLVM", "libglapi"}) {
            if (line.find(gl) != std::string::npos) {
                found += line + "\n";
                break;
            }
        }
    }
    return found;
}

// In a child of its own (a death test), so no earlier test's GL is seen: exits 0 when the
// window draws in software and no GL is mapped, 1 saying what is.
[[noreturn]] void openWindowOn(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XAUTHORITY", "/dev/null", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("SDL_RENDER_DRIVER");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        std::_Exit(1);
    }
    const auto window = engine::Window::create({false, 320, 240, "probe"});
    const bool software = window && window->isSoftware();
    const std::string gl = glMappings();
    if (!software || !gl.empty()) {
        std::fprintf(stderr, "%s\n%s", software ? "in software" : "not in software", gl.c_str());
        std::_Exit(1);
    }
    std::_Exit(0);
}

TEST(WindowOnXServer, WithoutDirectRenderingNoGlDriverIsLoaded) {
    if (!e2e::XServer::available()) GTEST_SKIP() << "Xvfb is not installed";
    const e2e::XServer server("640x480x24");
    ASSERT_TRUE(server.running()) << server.error();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWindowOn(server.display()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
