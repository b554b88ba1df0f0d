#pragma once
// The app's place in the platform's life: in front, in the background, or ended. Listeners
// hear each change on the frame thread.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

enum class LifecycleEvent { Background, Foreground, End };

class Lifecycle {
public:
    // An id for removeListener; -1 for an empty listener.
    int addListener(std::function<void(LifecycleEvent)> listener);
    void removeListener(int id);
    void clearListeners();

    // False when the app already was there (nothing is told then).
    bool enterBackground();
    bool enterForeground();
    bool isInBackground() const { return background_; }
    void notify(LifecycleEvent event);
    void reset() { background_ = false; }

private:
    std::vector<std::pair<int, std::function<void(LifecycleEvent)>>> listeners_;
    int nextId_ = 1;
    bool background_ = false;
};

}  // namespace engine
