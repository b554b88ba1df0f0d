// Which GL drivers the window gives up for the software renderer: those that draw on the CPU,
// never a graphics card's.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

TEST(Window, GlThatDrawsOnTheCpuIsToldFromAGraphicsCard) {
    const struct {
        const char* glRenderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},  // not GL at all
    };
    for (const auto& c : cases) EXPECT_EQ(engine::isCpuGl(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace
