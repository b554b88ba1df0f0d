#pragma once
// Where the try-out screens lead after an exam: the subject result, the answer review and the
// certificate. Kept in one place so the screens that lead there need not know which of them
// are in this build; one that is not yet leads back to the subject list (logged).
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace tryout {

std::shared_ptr<engine::Scene> resultScene(int benar, int salah, const std::string& record);
std::shared_ptr<engine::Scene> reviewScene(const std::string& record);
// False while the certificate is not in this build: its buttons then stay where they are.
bool hasCertificate();
std::shared_ptr<engine::Scene> certificateScene(const std::string& input);

}  // namespace tryout
