/*
 * Shows and edits UTF-8 text that is typed at its end. A tap gives the box the focus, and the
 * director then sends typed text to insert() and keys to key(); edits made there go through
 * changed(), which lays the box out again and tells the delegate. text_ holds only valid UTF-8
 * because setText() and insert() clean what comes in, and the counting and cutting code relies on
 * that. layout() derives what the labels and the caret show from text_ and the size. A delegate
 * may drop the box, so calls to it are made while a shared_ptr holds it.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchListener.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/TouchInterceptor.h"

namespace engine {
namespace {

// Letters are read as the text renderer reads them: Arabic vowel marks, skin tones and joined
// emoji belong to the letter before them.
using utf8::decode;
using utf8::joinsPrevious;

// Removes the last code point of valid UTF-8 and returns it (0 when empty).
char32_t popCodePoint(std::string& s) {
    if (s.empty()) return 0;
    // Walks back over continuation bytes (10xxxxxx in binary) to the byte that begins the code
    // point. For "aé", bytes 61 C3 A9, start goes from A9 to C3 and the last two bytes are erased.
    size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    char32_t cp = 0;
    size_t len = 0;
    decode(s, start, cp, len);
    s.erase(start);
    return cp;
}

char32_t lastCodePoint(const std::string& s) {
    std::string copy = s;
    return popCodePoint(copy);
}

// The blinking text cursor.
class Caret : public Node {
public:
    void draw(Renderer& renderer, const Transform& world, const DrawState& state) override {
        // Drawn in the first half of each second: at 3.2 s it shows, at 3.7 s it does not.
        if (std::fmod(Director::instance().totalTime(), 1.0) >= 0.5) return;
        const Color3 c = state.color;
        const Size s = getContentSize();
        renderer.fillRect(world, {0, 0, s.width, s.height},
                          Color4(c, static_cast<uint8_t>(std::lround(255.0f * state.opacity))));
    }
};

}  // namespace

// At most one box has the keyboard. The plain pointer does not keep that box alive, so
// closeKeyboard() and the destructor have to clear it.
EditBox* EditBox::focused_ = nullptr;

EditBox::EditBox() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

EditBox::~EditBox() {
    // closeKeyboard() cannot be used here: it calls shared_from_this(), which throws once the last
    // owner is gone. The input is released, but the delegate is not told.
    if (focused_ == this) {
        focused_ = nullptr;
        Director::instance().clearTextInputSink();
        Director::instance().stopTextInput();
    }
}

EditBoxPtr EditBox::create(Size size, const std::string& background) {
    auto box = std::make_shared<EditBox>();
    box->background_ = Scale9Sprite::create(background);
    if (box->background_) {
        box->background_->setAnchorPoint({0, 0});
        box->Node::addChild(box->background_, -1);
    } else {
        logWarning("EditBox: background %s is missing, the box has none", background.c_str());
    }
    box->build();
    // Has to follow build(): layout() does nothing until the label exists, so a size set earlier
    // would leave the labels unplaced.
    box->setContentSize(size);
    return box;
}

void EditBox::build() {
    label_ = Label::createWithTTF("", font_, fontSize_);
    label_->setTextColor(Color4(255, 255, 255));
    addChild(label_);
    placeholderLabel_ = Label::createWithTTF("", font_, fontSize_);
    placeholderLabel_->setTextColor(Color4(160, 160, 160));
    addChild(placeholderLabel_);
    caret_ = std::make_shared<Caret>();
    caret_->setVisible(false);
    addChild(caret_, 1);

    touch_ = TouchListener::createOneByOne();
    touch_->setSwallowTouches(true);
    touch_->onTouchBegan = [this](const Touch& t) {
        const bool inside = enabled_ && isVisibleInTree() && hitTest(t.location) &&
                            TouchInterceptor::shownThroughAncestors(*this, t.location);
        if (!inside) {
            if (isEditing()) closeKeyboard();  // a tap elsewhere ends editing
            return false;
        }
        return true;
    };
    touch_->onTouchEnded = [this](const Touch& t) {
        // The spot is tested again on release, so a finger that slid off the box before lifting
        // does not open the keyboard.
        if (enabled_ && hitTest(t.location)) openKeyboard();
    };
    addTouchListener(touch_);
}

// --- text ---

size_t EditBox::letterCount(const std::string& utf8) {
    size_t count = 0;
    bool joined = false;
    for (size_t i = 0, len = 0; i < utf8.size(); i += len) {
        char32_t cp = 0;
        decode(utf8, i, cp, len);
        // A code point begins a new letter unless it joins the one before it or follows a
        // zero-width joiner (U+200D), so the second of two emoji linked by a joiner adds nothing.
        if (!joinsPrevious(cp) && !joined) ++count;
        joined = cp == 0x200D;
    }
    return count;
}

std::string EditBox::withoutLastLetter(const std::string& utf8) {
    std::string s = utf8;
    // For A, U+200D, B: B is popped, then the joiner before it, and the loop goes on to take A.
    // For "xy" it stops after the y.
    while (!s.empty()) {
        if (joinsPrevious(popCodePoint(s))) continue;  // marks go with the letter before them
        if (!s.empty() && lastCodePoint(s) == 0x200D) {  // a joined sequence is one letter
            popCodePoint(s);
            continue;
        }
        break;
    }
    return s;
}

std::string EditBox::sanitized(const std::string& utf8, bool& hadInvalid) {
    std::string out;
    out.reserve(utf8.size());
    hadInvalid = false;
    for (size_t i = 0, len = 0; i < utf8.size(); i += len) {
        char32_t cp = 0;
        if (decode(utf8, i, cp, len)) out.append(utf8, i, len);
        else hadInvalid = true;
    }
    return out;
}

void EditBox::setText(const std::string& utf8) {
    bool invalid = false;
    // The length limit is not applied here and the delegate is not called; both belong to typing.
    // letters_ has to be recounted along with text_, since insert() and the password stars read
    // it.
    text_ = sanitized(utf8, invalid);
    letters_ = letterCount(text_);
    if (invalid) logWarning("EditBox: dropped bytes that are not UTF-8 from the text set");
    layout();
}

void EditBox::insert(const std::string& typed) {
    bool invalid = false;
    const std::string clean = sanitized(typed, invalid);
    if (invalid) logWarning("EditBox: dropped typed bytes that are not UTF-8");
    // Only what is typed is looked at, so a key costs the same however long the text is.
    std::string added;
    size_t letters = letters_;
    // The joiner may have come with an earlier insert(), so the state starts from the end of the
    // stored text. accepting starts true so that a mark typed alone can still join the last letter
    // of a full box.
    bool accepting = true, joinNext = !text_.empty() && lastCodePoint(text_) == 0x200D;
    for (size_t i = 0, len = 0; i < clean.size(); i += len) {
        char32_t cp = 0;
        decode(clean, i, cp, len);
        if (cp == '\r' || (cp == '\n' && !multiLine())) continue;
        const bool newLetter = !joinsPrevious(cp) && !joinNext;
        joinNext = cp == 0x200D;
        if (newLetter) {
            // With a limit of 5 and 4 letters present, typing "abc" adds only the a. Marks after a
            // refused letter find accepting still false and are dropped with it. A limit of zero
            // or less means none.
            accepting = maxLength_ <= 0 || letters < static_cast<size_t>(maxLength_);
            if (accepting) ++letters;
        }
        if (accepting) added.append(clean, i, len);
    }
    if (added.empty()) return;
    text_ += added;
    letters_ = letters;
    changed();
}

void EditBox::key(int code) {
    auto self = shared_from_this();  // handlers may remove the box
    if (code == KeyCode::Backspace) {
        if (text_.empty()) return;
        text_ = withoutLastLetter(text_);
        --letters_;
        changed();
    } else if (code == KeyCode::Enter) {
        // Otherwise Enter ends the editing, and the delegate gets editBoxEditingDidEnd() before
        // editBoxReturn().
        if (multiLine() && returnType_ == KeyboardReturnType::Default) {
            insert("\n");
            return;
        }
        closeKeyboard();
        if (delegate_) delegate_->editBoxReturn(this);
    }
}

void EditBox::changed() {
    auto self = shared_from_this();
    layout();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

std::string EditBox::shownText() const {
    if (flag_ == InputFlag::Password) return std::string(std::min(letters_, kShownBytes), '*');
    if (multiLine()) return text_;
    // One line: a line break shows as a space, and only the end of a text too long to draw
    // (where typing happens) is laid out, so neither the cost of a key nor the picture grows
    // with the text. The text itself stays whole.
    size_t from = text_.size() > kShownBytes ? text_.size() - kShownBytes : 0;
    // The cut may land inside a code point; moving on to the next leading byte keeps the shown
    // text valid UTF-8.
    while (from > 0 && from < text_.size() &&
           (static_cast<unsigned char>(text_[from]) & 0xC0) == 0x80)
        ++from;
    std::string shown = from > 0 ? "\u2026" + text_.substr(from) : text_;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    return shown;
}

// --- appearance ---

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    layout();
}

void EditBox::setFontName(const std::string& file) {
    font_ = file;
    label_->setFontFile(file);
    layout();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    label_->setFontSize(size);
    layout();
}

void EditBox::setFontColor(Color4 color) { label_->setTextColor(color); }

void EditBox::setPlaceholderFontName(const std::string& file) {
    placeholderLabel_->setFontFile(file);
    layout();
}

void EditBox::setPlaceholderFontSize(float size) {
    placeholderLabel_->setFontSize(size);
    layout();
}

void EditBox::setPlaceholderFontColor(Color4 color) { placeholderLabel_->setTextColor(color); }

void EditBox::setInputMode(InputMode mode) {
    mode_ = mode;
    layout();
}

void EditBox::setInputFlag(InputFlag flag) {
    flag_ = flag;
    layout();
}

// Text already in the box is not shortened; the limit is applied at the next insert().
void EditBox::setMaxLength(int letters) { maxLength_ = letters; }

void EditBox::setEnabled(bool enabled) {
    // Cleared first, so a delegate that calls openKeyboard() when told that editing ended is
    // refused.
    enabled_ = enabled;
    if (!enabled_) closeKeyboard();
}

void EditBox::setContentSize(Size size) {
    Node::setContentSize(size);
    layout();
}

// What does not fit is left out in whole lines or letters, never cut through by the box's
// edge, and the box says so with "…" where text is left out: in a row of its own above the
// last lines that fit, or before the end of a long line.
void EditBox::showLastLines(Label& label, const std::string& text, float height, bool newLineBelow) {
    label.setString(text);
    const std::vector<std::string> all = label.lines();
    const float pitch = std::max(1.0f, label.getLineHeight());
    // The 0.01 absorbs rounding: a height of three rows that divides to 2.9999 still gives 3. At
    // least one row is used.
    const size_t rows = std::max<size_t>(1, static_cast<size_t>(std::floor(height / pitch + 0.01f)));
    // A text ending in a line break writes on the empty line below its last.
    const size_t below = newLineBelow ? 1 : 0;
    if (all.size() + below <= rows) return;
    if (rows - below < 2) {
        // No row to spare for the "…": the end of the last line after it, on one line.
        const float width = label.getDimensions().width;
        // The wrapping is taken off so that showEnd() can measure the line on one row against the
        // saved width. It is told the text is cut, because lines above are left out even when this
        // one fits.
        label.setDimensions(0, 0);
        showEnd(label, all.empty() ? std::string() : all.back(), width, true);
        const std::string shown = label.getString();
        label.setDimensions(width, 0);
        label.setString(newLineBelow ? shown + "\n" : shown);
        return;
    }
    std::string shown = Label::kEllipsis;
    // With 5 rows and 8 lines, the "…" takes one row and i runs from 4 to 7, the last four lines.
    // If the text ends in a line break, one more row is kept for the empty line and only the last
    // three remain.
    for (size_t i = all.size() - (rows - below - 1); i < all.size(); ++i) shown += "\n" + all[i];
    if (newLineBelow) shown += "\n";
    label.setString(shown);
}

void EditBox::showEnd(Label& label, const std::string& text, float width, bool cut) {
    label.setString(text);
    if (text.empty() || (!cut && label.getContentSize().width <= width)) return;
    // The earliest letter from which "…" and the rest fit, found by halving (the last letter
    // is shown whatever its width).
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size(); at = utf8::nextLetter(text, at)) starts.push_back(at);
    size_t low = 0, high = starts.size() - 1;
    // If the text from mid fits, high moves to mid; if not, low goes past it. With 8 letters the
    // first try is index 3, then 1 or 5. This depends on the text getting no narrower as it starts
    // earlier.
    while (low < high) {
        const size_t mid = (low + high) / 2;
        label.setString(Label::kEllipsis + text.substr(starts[mid]));
        if (label.getContentSize().width <= width) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    // The label still holds the last start tried, which need not be the one found.
    label.setString(Label::kEllipsis + text.substr(starts[high]));
}

void EditBox::layout() {
    if (!label_) return;
    const Size s = getContentSize();
    if (background_) background_->setContentSize(s);
    const float inner = std::max(1.0f, s.width - 2 * kPadding);
    for (Label* l : {label_.get(), placeholderLabel_.get()}) {
        const std::string text = l == label_.get() ? shownText() : placeholder_;
        if (multiLine()) {
            // The width is set before showLastLines(), which reads both the wrapped lines and this
            // width back from the label.
            l->setDimensions(inner, 0);
            l->setAlignment(TextHAlignment::Left, TextVAlignment::Top);
            l->setAnchorPoint({0, 1});
            showLastLines(*l, text, s.height - 2 * kPadding, l == label_.get() && !text_.empty() && text_.back() == '\n');
            l->setPosition(kPadding, s.height - kPadding);
        } else {
            l->setDimensions(0, 0);
            l->setAlignment(TextHAlignment::Left, TextVAlignment::Center);
            l->setAnchorPoint({0, 0.5f});
            showEnd(*l, text, inner);
            l->setPosition(kPadding, s.height / 2);
        }
    }
    placeholderLabel_->setVisible(text_.empty());
    label_->setVisible(!text_.empty());

    caret_->setVisible(isEditing());
    const float caretH = fontSize_ * 1.1f;
    caret_->setContentSize({2, caretH});
    caret_->setColor(label_->getTextColor().rgb());
    // The place for an empty text: the top row of a block, or the middle of a single line, where a
    // height of 60 and a caret of 22 give y = 19.
    Vec2 at{kPadding, multiLine() ? s.height - kPadding - caretH : (s.height - caretH) / 2};
    const size_t lines = label_->getStringNumLines();
    if (!text_.empty() && lines > 0) {
        const Rect last = label_->lineBounds(lines - 1);
        const Size ls = label_->getContentSize();
        // A position is that of the anchor, so anchor times size is taken off to reach the lower
        // left corner: a label 30 high, anchored at 0.5 and placed at y = 30, begins at 15.
        const Vec2 origin = label_->getPosition() - Vec2{label_->getAnchorPoint().x * ls.width, label_->getAnchorPoint().y * ls.height};
        const bool brokenLine = multiLine() && text_.back() == '\n';
        if (brokenLine) at = {kPadding, origin.y + last.minY() - caretH};
        else at = {origin.x + last.maxX() + 1, origin.y + last.midY() - caretH / 2};
    }
    caret_->setPosition(at);
}

// --- focus ---

void EditBox::openKeyboard() {
    if (focused_ == this || !enabled_) return;
    // The old box closes before the new sink is set; the other way round, its clearTextInputSink()
    // would take away the sink of the new one.
    if (focused_) focused_->closeKeyboard();
    focused_ = this;
    auto& director = Director::instance();
    // The sink holds a bare pointer, which is why closeKeyboard() and the destructor clear it.
    // self keeps the box alive while insert() calls the delegate.
    director.setTextInputSink([this](const std::string& text) { auto self = shared_from_this(); insert(text); },
                              [this](int code) { key(code); });
    director.startTextInput();
    layout();
    auto self = shared_from_this();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (focused_ != this) return;
    // Cleared before the delegate is called, so a nested closeKeyboard() from there returns at
    // once.
    focused_ = nullptr;
    auto& director = Director::instance();
    director.clearTextInputSink();
    director.stopTextInput();
    layout();
    auto self = shared_from_this();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

void EditBox::onExit() {
    // Leaving the scene ends the editing, so typed text does not go on to a box that has left it.
    closeKeyboard();
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const Transform& parentWorld, const DrawState& parent) {
    if (!isVisible()) return;
    const Transform world = parentWorld * getNodeToParentTransform();
    const Size s = getContentSize();
    renderer.pushClip(world.applyToRect({0, 0, s.width, s.height}));
    // Node::visit() gets the parent's transform because it applies the box's own itself; world
    // serves only the clip, which is popped afterwards so that later nodes are not cut by it.
    Node::visit(renderer, parentWorld, parent);
    renderer.popClip();
}

std::string EditBox::describe() const { return "EditBox(\"" + text_ + "\")"; }

}  // namespace engine
