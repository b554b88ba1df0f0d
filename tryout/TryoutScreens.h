#pragma once
// Where the try-out screens lead after an exam: the subject result, the answer review and the
// certificate, built from what the leading screen hands on.
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace tryout {

std::shared_ptr<engine::Scene> resultScene(int benar, int salah, const std::string& record);
std::shared_ptr<engine::Scene> reviewScene(const std::string& record);
std::shared_ptr<engine::Scene> certificateScene(const std::string& input);

}  // namespace tryout
