#pragma once
// What frames are shown on: SDL's video for as long as the display is open, the window (or
// the offscreen surface) and the renderer drawing into it, and the mapping between window
// points and design units.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class Renderer;
class Window;

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Starts SDL's video and opens the window and its renderer. False, with a log line, when
    // the platform refuses.
    bool open(bool headless, int width, int height, const std::string& title);
    // Releases every texture, the renderer and the window, and stops SDL's video.
    void close();
    bool isOpen() const { return window_ != nullptr; }

    Window* window() const { return window_.get(); }
    SDL_Window* sdlWindow() const;
    SDL_Renderer* sdlRenderer() const;
    // Null while closed.
    Renderer* renderer() const { return renderer_.get(); }
    // The renderer; while closed a stand-in that draws nothing.
    Renderer& rendererOrStandIn();

    // In pixels; empty while closed.
    Size frameSize() const;
    // Window coordinates (what mouse events use); empty while closed.
    Size windowSize() const;
    bool resize(int width, int height);
    // Maps design units to the pixels of `viewport`, the part of the frame drawn on.
    void setMapping(float scale, PixelRect viewport);
    // Window point (y down) <-> design point.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    Vec2 designToWindow(Vec2 design) const;

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Renderer> standIn_;
};

}  // namespace engine
