#pragma once
// Reading back what a renderer drew and saving it as a PNG.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // row by row from the top, 0xAARRGGBB
    bool empty() const { return argb.empty(); }
    uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

class ScreenCapture {
public:
    // The whole output of `renderer` as it stands (call after drawing, before presenting).
    // Empty, with a log line, when it cannot be read.
    static Pixels read(SDL_Renderer* renderer);
    // Reads the output and saves it; false, with a warning naming the file, on failure.
    static bool savePng(SDL_Renderer* renderer, const std::string& path);
    static bool savePng(const Pixels& pixels, const std::string& path);
};

}  // namespace engine
