// The one-line text entry where a player types a name: a background image
// (the field, to which the text is clipped), a centred text item and a
// blinking caret after the character before the caret position. While
// interactive and visible on the scene it takes every key from the engine's
// keyboard signals (there is no focus: every such edit box gets every key).
// It keeps to a maximum length, accepts only printable characters its font
// can draw (through an optional filter), edits with Backspace, Delete, Home,
// End and the arrows, and pastes with Ctrl+V.
#pragma once

#include "engine/Container.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "ui/TextItem.h"

#include <functional>
#include <string>

class EditBox : public engine::Container, public sigslot::HasSlots {
public:
    // Windows virtual-key codes the box answers.
    static constexpr int kKeyBackspace = 8;
    static constexpr int kKeyEnd = 35;
    static constexpr int kKeyHome = 36;
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDelete = 46;
    static constexpr int kKeyV = 86;

    // A character's replacement, or 0 to refuse it.
    using CharFilter = std::function<char(char)>;

    EditBox();
    ~EditBox() override;

    // The whole new text, after every change.
    sigslot::signal1<const std::string&> textChanged;

    std::string getClassName() const override;
    // On connects the keyboard and shows the caret; off disconnects it and
    // hides the caret.
    void setInteractive(bool on) override;
    // Blinks the caret; the children are not updated.
    void update(engine::UpdateContext* context) override;
    // The component's own state, then the text and caret are clipped to the
    // background's rectangle (the field), so that a long text of wide
    // letters stays inside it. Without a background nothing is clipped.
    void draw(engine::DrawContext* context) override;

    // Background image (none for null), the text item in the font, centred,
    // and the caret image (none for null); then interactive.
    virtual void setup(engine::Surface* background, engine::Surface* caret, engine::Font* font);
    // At most the maximum length of it; the caret goes to the end.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void onKey(int key);
    void onKeyRepeat(int key, int count);
    void onChar(char c);
    // Puts the caret image just after the character before the caret.
    void placeCaret();

    void setMaxLength(int characters) { maxLength_ = characters; }
    int getMaxLength() const { return maxLength_; }
    void setCaretOffset(const engine::Vector2<float>& offset) { caretOffset_ = offset; }
    // Seconds between caret toggles (0: no blinking); restarts the blink.
    void setBlinkTime(float seconds);
    float getBlinkTime() const { return blinkTime_; }
    // The position of the text item (the centre of the text's top line).
    void setTextOffset(const engine::Vector2<float>& offset);
    void setAction(const std::string& action) { action_ = action; }
    const std::string& getAction() const { return action_; }
    void setCharFilter(CharFilter filter) { filter_ = std::move(filter); }

    int getCaretPosition() const { return caret_; }
    TextItem* getTextItem() const { return textItem_.get(); }
    // The field's image (null without one).
    engine::Image* getBackground() const { return background_.get(); }
    engine::Image* getCaretImage() const { return caretImage_.get(); }
    bool isCaretShown() const;

    // The printable characters of the "C" locale (the high half is not).
    static bool isPrintable(char c);

private:
    // The typed characters' tests: printable, the filter (which may change
    // the character), a glyph in the font.
    bool accepts(char& c) const;
    void textWasChanged();
    void resetCaret();
    void paste();
    void connectKeys(bool on);

    std::string text_;
    int maxLength_ = 12;
    RefPtr<engine::Image> background_;  // a child
    RefPtr<engine::Image> caretImage_;  // a child
    RefPtr<TextItem> textItem_;         // a child
    RefPtr<engine::Font> font_;
    int caret_ = 0;
    engine::Vector2<float> caretOffset_{0.0f, 0.0f};
    float blinkTime_ = 0.0f;
    float blinkRemaining_ = 0.0f;
    std::string action_;
    CharFilter filter_;
};
