#pragma once
// One scene with every widget of engine/ui: a menu row, a button, a scroll view of buttons,
// a list view, a page view with a page indicator, a slider and a text input box.
#include <memory>

namespace engine {
class Scene;
}

namespace examples {

std::shared_ptr<engine::Scene> makeWidgetsSample();

}  // namespace examples
