#pragma once
// The certificate of one try-out over a picture of a certificate: the title, the player's
// name, every subject with its score, the average and the date. Sharing captures it to a
// picture and hands that to the host's share sheet. It stores no key.
#include <memory>
#include <string>

#include "app/Screen.h"

namespace engine {
class MenuItemImage;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Sertifikat : public screen::ScreenLayer {
public:
    static std::string xml;  // the certificate input: a root holding one history entry
    static constexpr float kNameWidth = 440;  // the name line drawn on the certificate

    static std::shared_ptr<engine::Scene> createScene(const std::string& input);
    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void closeClick();
    void ShareClick();
    void capture();
    void afterCaptured(bool succeed, const std::string& outputFile);

    // Where a share writes the picture, and the text it is shared with.
    static std::string pictureFile();
    static std::string shareText();

private:
    void buildCertificate();
    void fillScores(engine::Node& certificate);
    void restoreAfterCapture();

    engine::Sprite* certificate_ = nullptr;
    engine::MenuItemImage* share_ = nullptr;
    engine::Node* dim_ = nullptr;
    bool capturing_ = false;
};
