#pragma once
// The question form: a player writes a question with its right answer and two wrong ones and
// posts it to the maker's endpoint. It opens by its name at start-up, as no other screen leads
// here, and leaves to the main menu.
#include <array>
#include <memory>
#include <string>

#include "app/Screen.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Button;
class Label;
class Scene;
}

class KirimSoal : public screen::ScreenLayer, public engine::EditBoxDelegate {
public:
    static constexpr int kFields = 7;
    static constexpr const char* kPath = "/bimbelnurvelo/submit.php";
    // What the player is told once the endpoint has answered (2xx) or not.
    static constexpr const char* kSent = "Terkirim, terima kasih!";
    static constexpr const char* kNotSent = "Gagal mengirim, coba lagi";

    static std::shared_ptr<engine::Scene> createScene();
    bool init();

    void kirimClick();
    void homeClick();

    // The seven values as a form body, in the endpoint's order, each encoded as an HTML form
    // encodes it.
    static std::string formBody(const std::array<std::string, kFields>& values);
    // Scheme, host and port from NURVELO_SUBMIT_URL when set, else the build's, plus the path.
    static std::string endpoint();

    const std::array<std::string, kFields>& fields() const { return fields_; }

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

private:
    void buildLabels();
    void buildFields();
    void buildSendButton();
    void copyField(engine::EditBox& box);
    void showCount(int field);
    // While a send is under way "Kirim" takes no press.
    void setSending(bool on);

    screen::Header header_;
    std::array<engine::EditBox*, kFields> boxes_{};
    std::array<engine::Label*, kFields> counters_{};
    engine::Button* send_ = nullptr;
    bool sending_ = false;
    std::array<std::string, kFields> fields_;
    std::vector<engine::Node*> fading_;  // the labels, frames and button, faded out on leaving
};
