/*
 * Writes small test images and text files into a temporary folder that engine lookups search
 * first, and decodes PNG files back for comparison. A PictureFolder has to outlive the lookups
 * that rely on it: its constructor puts the folder into the shared FileUtils search paths, and its
 * destructor restores the saved list and deletes the folder. Colours travel as 0xAARRGGBB words
 * both ways, packed when written and split again by unpack. Rows run from the top in the files and
 * in Pixels, so checks in design space go through pixelUp, which flips y.
 */
#pragma once
// Pictures for the effects tests, written as real PNG files into a private asset folder that
// is searched first; and helpers to read pictures back.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScreenCapture.h"

namespace effects_test {

class PictureFolder {
public:
    PictureFolder() {
        saved_ = engine::FileUtils::instance().searchPaths();
        // Process id plus test name keeps parallel processes and successive tests apart.
        // current_test_info() is null outside a running test, so build this object in SetUp or in
        // a test body, not as a global.
        dir_ = std::filesystem::temp_directory_path() /
               ("effects-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an aborted run could otherwise supply stale
        // pictures.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::instance().addSearchPath(dir_.string(), true);
    }
    ~PictureFolder() {
        engine::FileUtils::instance().setSearchPaths(saved_);
        // The error_code overload reports a failed delete instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A copy would delete the folder and reset the search paths while the other object still needs
    // them.
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes picture `name` whose pixel (x, y), y counted from the top, is `at(x, y)`.
    void write(const std::string& name, int w, int h,
               const std::function<engine::Color4(int, int)>& at) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // ASSERT_ leaves only this function, which is why it returns void; the calling test
        // carries on with the failure recorded.
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < w; ++x) {
                const engine::Color4 c = at(x, y);
                // Color4(255, 0, 0, 128) becomes 0x80FF0000. Colour is stored as given, not
                // multiplied by alpha.
                row[x] = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            }
        }
        const auto file = dir_ / name;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }

    void writeSolid(const std::string& name, int w, int h, engine::Color4 c) const {
        write(name, w, h, [c](int, int) { return c; });
    }

    // Text written as a file in the folder (particle files).
    void writeText(const std::string& name, const std::string& text) const {
        const auto file = dir_ / name;
        std::filesystem::create_directories(file.parent_path());
        FILE* f = std::fopen(file.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

private:
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

inline engine::Color4 unpack(uint32_t p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

// The pixel at (x, y) with y counted up from the bottom row, as design space has it.
inline engine::Color4 pixelUp(const engine::Pixels& pixels, int x, int y) {
    return unpack(pixels.at(x, pixels.height - 1 - y));
}

// A PNG file read back as pixels (row by row from the top).
inline engine::Pixels loadPng(const std::string& path) {
    engine::Pixels out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // A failed load or conversion gives back the default-constructed Pixels without failing the
    // test, so check the width before reading pixels.
    if (!loaded) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    // Copied row by row because a surface's pitch may include padding, while out.argb is packed
    // tightly at width * 4 bytes.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&out.argb[static_cast<size_t>(y) * static_cast<size_t>(argb->w)],
                    static_cast<uint8_t*>(argb->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return out;
}

inline ::testing::AssertionResult near(engine::Color4 actual, engine::Color4 expected,
                                       int tolerance = 2) {
    // The limit is inclusive and applies to each channel separately: with tolerance 2, an expected
    // 128 accepts 126 to 130.
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int{a} - int{b}) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int{actual.r} << "," << int{actual.g} << "," << int{actual.b} << ","
               << int{actual.a} << ") expected (" << int{expected.r} << "," << int{expected.g}
               << "," << int{expected.b} << "," << int{expected.a} << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace effects_test
