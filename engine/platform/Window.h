#pragma once
// The surface frames are drawn to: a real resizable window with the accelerated renderer,
// or (headless, or where GL itself draws on the CPU) SDL's software renderer. Both draw the
// same picture.
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct WindowConfig {
    bool headless = false;
    int width = 768, height = 1280;  // pixels
    std::string title;
};

// The longest side of a texture `renderer` can hold. SDL's software renderer names no limit,
// but its drawing overflows on very large surfaces, so it gets one of ours.
constexpr int kSoftwareLargestSide = 8192;
int largestTextureSide(SDL_Renderer* renderer);
// What GL names its renderer (GL_RENDERER) when `renderer` draws through GL, else "".
std::string glRendererName(SDL_Renderer* renderer);
// True for a GL that rasterises on the CPU (no graphics card, or none that GL can use).
bool isCpuGl(const std::string& glRenderer);

class Window {
public:
    // Null, with a log line, when SDL refuses or the frame is larger than the renderer can
    // hold. SDL's video subsystem must be up.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    // The longest side the last create() refused as too large, 0 when it refused none.
    static int lastRefusedLargestSide();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isHeadless() const { return headless_; }
    bool isSoftware() const { return software_; }

    // Size of what is drawn, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    // Size in window coordinates (what mouse events use); the same as pixels unless the
    // platform scales the window.
    int width() const;
    int height() const;
    void resize(int width, int height);
    void setTitle(const std::string& title);
    // The window's icon from a picture file; false, with a log line, when it cannot be read.
    bool setIcon(const std::string& path);

    // Fullscreen on the desktop's own mode (no mode switch, so nothing flickers). The windowed
    // size is kept for coming back and for remembering. False, with a log line, when the
    // platform refuses; headless there is no screen to fill.
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    // The size in window coordinates the window has, or had before it went fullscreen.
    int windowedWidth() const;
    int windowedHeight() const;

    // Destroys the renderer now (after the textures made on it were released); the window
    // stays until destruction.
    void destroyRenderer();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool headless_ = false;
    bool software_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the size before fullscreen
};

}  // namespace engine
