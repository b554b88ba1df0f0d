#pragma once
// A text input box: a nine-slice background of a given size, the text (or a placeholder
// while it is empty) inside the box, single line or several lines. Text that does not fit
// shows its end: the last whole lines under a row reading "…", or the end of a long line
// after "…"; no line or letter is ever cut by the box's edge. A tap on the box
// gives it the keyboard focus; typing arrives through the platform's text input and editing
// is letter-aware, so backspace removes a whole letter however many bytes it takes (combining
// marks go with their letter). The delegate hears when editing begins and ends, every change
// the player makes and the return key. setText changes the text without notifications.
#include <memory>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

class EditBox;
class TouchListener;
using EditBoxPtr = std::shared_ptr<EditBox>;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Node {
public:
    // SingleLine keeps the text on one line; Any allows line breaks and wraps at the box.
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters, LowercaseAllCharacters };
    // Done (and any kind but Default) ends editing on return; Default in a multi-line box
    // starts a new line.
    enum class KeyboardReturnType { Default, Done, Send, Search, Go, Next };

    static constexpr float kPadding = 8.0f;

    EditBox();
    ~EditBox() override;
    // A box of `size` over the nine-slice `background` (a box without one when it is missing).
    static EditBoxPtr create(Size size, const std::string& background);

    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }

    void setFontName(const std::string& file);
    void setFontSize(float size);
    void setFontColor(Color3 color) { setFontColor(Color4(color)); }
    void setFontColor(Color4 color);
    void setPlaceholderFontName(const std::string& file);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(Color3 color) { setPlaceholderFontColor(Color4(color)); }
    void setPlaceholderFontColor(Color4 color);

    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    // Sensitive asks the platform for no predictive text or suggestions (kept as a setting
    // where the platform has no such choice); Password shows every letter as a dot.
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return flag_; }
    bool isSensitive() const { return flag_ == InputFlag::Sensitive || flag_ == InputFlag::Password; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    // In letters; 0 or less means no limit. Longer typed text is cut at a letter boundary.
    void setMaxLength(int letters);
    int getMaxLength() const { return maxLength_; }

    // Not owned; must outlive the box or be cleared.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Focus: text input goes to this box until editing ends.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return focused_ == this; }
    static EditBox* focused() { return focused_; }

    Label* textLabel() const { return label_.get(); }
    Label* placeholderLabel() const { return placeholderLabel_.get(); }

    void setContentSize(Size size) override;
    void onExit() override;
    void visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent) override;
    std::string describe() const override;

    // Letter-aware helpers (also used by tests through the real path): the number of letters
    // in valid UTF-8, the text without its last letter, and `utf8` with invalid bytes dropped.
    static size_t letterCount(const std::string& utf8);
    static std::string withoutLastLetter(const std::string& utf8);
    static std::string sanitized(const std::string& utf8, bool& hadInvalid);

private:
    void build();
    void insert(const std::string& utf8);
    void key(int code);
    void changed();
    void layout();
    static void showLastLines(Label& label, const std::string& text, float height, bool newLineBelow);
    // `cut`: the text is the end of a longer one, so it shows after "…" even when it fits.
    static void showEnd(Label& label, const std::string& text, float width, bool cut = false);
    std::string shownText() const;
    bool multiLine() const { return mode_ == InputMode::Any; }

    static EditBox* focused_;

    // The most a single-line box lays out: the end of the text, far wider than any box.
    static constexpr size_t kShownBytes = 256;

    std::string text_, placeholder_;
    size_t letters_ = 0;  // letters in text_, kept as it changes
    std::shared_ptr<Scale9Sprite> background_;
    std::shared_ptr<Label> label_, placeholderLabel_;
    std::shared_ptr<Node> caret_;
    std::shared_ptr<TouchListener> touch_;
    EditBoxDelegate* delegate_ = nullptr;
    InputMode mode_ = InputMode::SingleLine;
    InputFlag flag_ = InputFlag::None;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    int maxLength_ = 0;
    bool enabled_ = true;
    float fontSize_ = 20;
    std::string font_ = Label::defaultFont();
};

}  // namespace engine
