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
    // "Cetak": the certificate as an A4 PDF ready to print, beside the shared picture.
    void cetakClick();
    // The certificate drawn off-screen at print resolution (the design at kPrintScale),
    // whatever the window's size, and saved as a PNG.
    bool renderForPrint(const std::string& file);
    static constexpr int kPrintScale = 3;
    static constexpr int kPrintWidth = 768 * kPrintScale, kPrintHeight = 1280 * kPrintScale;

    // Where a share writes the picture, and the text it is shared with.
    static std::string pictureFile();
    static std::string shareText();
    static std::string printFile();

private:
    void buildCertificate();
    void fillScores(engine::Node& certificate);
    void restoreAfterCapture();

    engine::Sprite* certificate_ = nullptr;
    engine::MenuItemImage* share_ = nullptr;
    engine::Node* menu_ = nullptr;  // the close, share and print items
    engine::Node* dim_ = nullptr;
    bool capturing_ = false;
};
