#include "tryout/TryoutScreens.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "tryout/PilihMapel.h"

namespace tryout {

std::shared_ptr<engine::Scene> resultScene(int benar, int salah, const std::string& record) {
    engine::log("tryout: no result screen yet (%d benar, %d salah, record of %d bytes); back to the subjects", benar,
                salah, static_cast<int>(record.size()));
    return PilihMapel::createScene();
}

std::shared_ptr<engine::Scene> reviewScene(const std::string& record) {
    engine::log("tryout: no review screen yet (record of %d bytes); back to the subjects",
                static_cast<int>(record.size()));
    return PilihMapel::createScene();
}

bool hasCertificate() { return false; }

std::shared_ptr<engine::Scene> certificateScene(const std::string& input) {
    engine::log("tryout: no certificate screen yet (input of %d bytes)", static_cast<int>(input.size()));
    return PilihMapel::createScene();
}

}  // namespace tryout
