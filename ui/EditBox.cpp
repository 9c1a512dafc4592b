/*
 * Implements a one-line text field built from up to three children (field image, text item, caret
 * image), which listens to the engine's key, key-repeat and character signals while interactive.
 * Every edit goes through textWasChanged, which passes the text to the text item, emits
 * textChanged and moves the caret image. The caret's visibility is its mask's FLAG_VISIBLE bit
 * (set means hidden), toggled by setInteractive, resetCaret and update. setup must run first,
 * since it creates the children.
 */
#include "ui/EditBox.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"

#include <algorithm>
#include <locale>

EditBox::EditBox()
{
    setFlags(FLAG_VISIBLE);
}

EditBox::~EditBox()
{
    // Drops the signal connections so the engine no longer calls into a destroyed box.
    connectKeys(false);
}

std::string EditBox::getClassName() const
{
    return "EditBox";
}

void EditBox::setup(engine::Surface* background, engine::Surface* caret, engine::Font* font)
{
    if (background) {
        background_ = new engine::Image(background);
        addChild(background_.get());
    }
    textItem_ = new TextItem;
    textItem_->setFont(font);
    textItem_->setXAlign(1);
    addChild(textItem_.get());
    if (caret) {
        caretImage_ = new engine::Image(caret);
        addChild(caretImage_.get());
    }
    font_ = font;
    setInteractive(true);
}

void EditBox::draw(engine::DrawContext* context)
{
    engine::Container::draw(context);
    if (!background_)
        return;
    // Refreshes the field's bounds first so the clip uses its current rectangle.
    background_->updateBounds();
    context->clipToLocal(background_->getBounds());
}

// --- keyboard ---------------------------------------------------------------------------

void EditBox::connectKeys(bool on)
{
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    // Disconnecting first means repeated calls with true leave one connection per signal, not
    // several.
    engine->keyDownSignal.disconnect(this);
    engine->keyRepeatSignal.disconnect(this);
    engine->charSignal.disconnect(this);
    if (!on)
        return;
    engine->keyDownSignal.connect(this, &EditBox::onKey);
    engine->keyRepeatSignal.connect(this, &EditBox::onKeyRepeat);
    engine->charSignal.connect(this, &EditBox::onChar);
}

void EditBox::setInteractive(bool on)
{
    connectKeys(on);
    if (on) {
        // Clearing the mask bit shows the caret, and the blink restarts from a full period.
        if (caretImage_)
            caretImage_->clearMaskFlags(FLAG_VISIBLE);
        blinkRemaining_ = blinkTime_;
        setFlags(FLAG_NEEDS_UPDATE);
        clearMaskFlags(FLAG_INTERACTIVE);
    } else {
        if (caretImage_)
            caretImage_->setMaskFlags(FLAG_VISIBLE);
        clearFlags(FLAG_NEEDS_UPDATE);
        setMaskFlags(FLAG_INTERACTIVE);
    }
    if (engine::Scene* scene = engine::getScene())
        scene->clearInputStackText();
}

void EditBox::onKey(int key)
{
    if (!engine::isVisibleOnScene(this))
        return;
    const int length = static_cast<int>(text_.size());
    switch (key) {
    case kKeyBackspace:
        if (caret_ > 0) {
            text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
            --caret_;
            textWasChanged();
        }
        break;
    case kKeyEnd:
        caret_ = length;
        placeCaret();
        break;
    case kKeyHome:
        caret_ = 0;
        placeCaret();
        break;
    case kKeyLeft:
        caret_ = std::max(0, caret_ - 1);
        placeCaret();
        break;
    case kKeyRight:
        caret_ = std::min(length, caret_ + 1);
        placeCaret();
        break;
    case kKeyDelete:
        if (caret_ < length) {
            text_.erase(static_cast<std::size_t>(caret_), 1);
            textWasChanged();
        }
        break;
    case kKeyV:
        if (engine::Engine* engine = engine::getEngine(); engine && engine->isCtrlDown())
            paste();
        break;
    default:
        return;
    }
    resetCaret();
}

void EditBox::onKeyRepeat(int key, int count)
{
    if (!engine::isVisibleOnScene(this))
        return;
    // Each repeat is a full key press, so a count of 3 on Left moves the caret three places,
    // stopping at 0.
    for (int i = 0; i < count; ++i)
        onKey(key);
}

bool EditBox::isPrintable(char c)
{
    return std::isprint(c, std::locale::classic());
}

bool EditBox::accepts(char& c) const
{
    if (!isPrintable(c))
        return false;
    if (filter_) {
        // The filter may replace the character, and then it is the replacement, not the typed one,
        // that must have a glyph.
        c = filter_(c);
        if (c == 0)
            return false;
    }
    return !font_ || font_->hasGlyph(c);
}

void EditBox::onChar(char c)
{
    // The length test comes first: with the default maximum of 12 and 12 characters present, any
    // typed character is dropped.
    if (!engine::isVisibleOnScene(this) || static_cast<int>(text_.size()) >= maxLength_)
        return;
    if (!accepts(c))
        return;
    text_.insert(static_cast<std::size_t>(caret_), 1, c);
    ++caret_;
    resetCaret();
    textWasChanged();
}

void EditBox::paste()
{
    engine::Engine* engine = engine::getEngine();
    // Signed arithmetic keeps room at zero or below, not wrapping, when a lowered maximum leaves
    // the text longer than it.
    const long room = static_cast<long>(maxLength_) - static_cast<long>(text_.size());
    if (!engine || room <= 0)
        return;
    // Pasted characters pass the typed ones' tests, up to the room left.
    std::string pasted;
    // Refused characters take no room: maximum 12, text of 10 and clipboard a, tab, b, c inserts
    // ab and moves the caret 2.
    for (char c : engine->getClipboardText()) {
        if (static_cast<long>(pasted.size()) >= room)
            break;
        if (accepts(c))
            pasted += c;
    }
    if (pasted.empty())
        return;
    text_.insert(static_cast<std::size_t>(caret_), pasted);
    caret_ += static_cast<int>(pasted.size());
    textWasChanged();
}

// --- text and caret ---------------------------------------------------------------------

void EditBox::setString(const std::string& text)
{
    // A negative maximum keeps nothing; with 12, a 16-character string keeps its first 12 and the
    // caret ends at 12.
    text_ = text.substr(0, static_cast<std::size_t>(std::max(0, maxLength_)));
    caret_ = static_cast<int>(text_.size());
    textWasChanged();
}

void EditBox::textWasChanged()
{
    if (textItem_)
        textItem_->setString(text_);
    // The copy gives slots a string that stays unchanged even if a slot edits the box.
    const std::string copy = text_;
    textChanged.emit(copy);
    placeCaret();
}

void EditBox::placeCaret()
{
    if (!caretImage_ || !font_ || !textItem_)
        return;
    const int before = font_->getTextWidth(text_.substr(0, static_cast<std::size_t>(caret_)).c_str());
    const int whole = font_->getTextWidth(text_.c_str());
    const engine::Vector2<float>& at = textItem_->getPosition();
    // The text is centred on its item's x: width 100 with 30 before the caret puts the caret 20
    // left of that centre, plus the offset.
    caretImage_->setPosition(at.x + caretOffset_.x + static_cast<float>(before - whole / 2), at.y + caretOffset_.y);
}

void EditBox::resetCaret()
{
    if (caretImage_)
        caretImage_->clearMaskFlags(FLAG_VISIBLE);
    blinkRemaining_ = blinkTime_;
}

bool EditBox::isCaretShown() const
{
    return caretImage_ && !(caretImage_->getMaskFlags() & FLAG_VISIBLE);
}

void EditBox::setBlinkTime(float seconds)
{
    blinkTime_ = seconds;
    blinkRemaining_ = seconds;
}

void EditBox::setTextOffset(const engine::Vector2<float>& offset)
{
    if (textItem_)
        textItem_->setPosition(offset);
}

void EditBox::update(engine::UpdateContext* context)
{
    // Component::update, not Container::update, so the children get no update here.
    engine::Component::update(context);
    if (!caretImage_)
        return;
    if (blinkTime_ == 0.0f) {
        caretImage_->clearMaskFlags(FLAG_VISIBLE);
        return;
    }
    blinkRemaining_ -= context->timeStep;
    // Step 0.2 and blink time 0.5: the remainder goes 0.3, 0.1, -0.1, the caret toggles on the
    // third update and the countdown restarts at 0.5, dropping the overshoot.
    if (blinkRemaining_ < 0.0f) {
        if (isCaretShown())
            caretImage_->setMaskFlags(FLAG_VISIBLE);
        else
            caretImage_->clearMaskFlags(FLAG_VISIBLE);
        blinkRemaining_ = blinkTime_;
    }
}
