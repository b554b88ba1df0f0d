#include "tryout/TryoutScreens.h"

#include "engine/scene/Scene.h"
#include "tryout/Hasil.h"
#include "tryout/Pembahasan.h"
#include "tryout/Sertifikat.h"

namespace tryout {

std::shared_ptr<engine::Scene> resultScene(int benar, int salah, const std::string& record) {
    return Hasil::createScene(benar, salah, record);
}

std::shared_ptr<engine::Scene> reviewScene(const std::string& record) {
    return Pembahasan::createScene(record);
}

std::shared_ptr<engine::Scene> certificateScene(const std::string& input) {
    return Sertifikat::createScene(input);
}

}  // namespace tryout
