/*
 * Carries the window's size and fullscreen state from one run to the next through a state file.
 * The constructor reads it, chooseSize serves before the window opens and dress once it exists,
 * and remember writes the file anew.
 */
#include "host/desktop/DesktopWindow.h"

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Window.h"
#include "engine/scene/Director.h"

DesktopWindow::DesktopWindow(const std::string& dataDir) {
    // The folder the runtime will use; it is needed before the window opens.
    auto& files = engine::FileUtils::instance();
    files.setAppFolderName(AppDelegate::kAppName);
    files.setWritablePath(dataDir);
    file_ = windowStateFile(files.getWritablePath());
    last_ = readWindowState(file_);
}

void DesktopWindow::chooseSize(int& width, int& height) const {
    // Both sides must be positive to count as given. With no remembered state either, the values
    // stay as they came.
    if (width > 0 && height > 0) return;  // --size wins
    if (!last_) return;
    width = last_->width;
    height = last_->height;
}

void DesktopWindow::dress(bool fullscreen) const {
    auto& director = engine::Director::instance();
    engine::Window* window = director.window();
    if (!window || director.isHeadless()) return;
    const std::string icon = engine::FileUtils::instance().fullPathFor(kIcon);
    if (!icon.empty()) window->setIcon(icon);
    if (fullscreen || (last_ && last_->fullscreen)) director.setFullscreen(true);
}

void DesktopWindow::remember() const {
    auto& director = engine::Director::instance();
    const engine::Window* window = director.window();
    if (!window || director.isHeadless()) return;
    // The windowed size is stored beside the fullscreen flag, so a run left in fullscreen still
    // passes on a size for the window.
    writeWindowState(file_, {window->windowedWidth(), window->windowedHeight(), window->isFullscreen()});
}
