// The button elements of screen layouts: "imageButton", "checkBox",
// "textButton" and "comboButton". Each binds its click to an action (the
// word "defaultAction" unless named) and registers under its name.
#include "ui/ScreenDocHandler.h"

#include "engine/Engine.h"
#include "engine/Surface.h"
#include "ui/CheckBox.h"
#include "ui/ComboButton.h"
#include "ui/ImageButton.h"
#include "ui/ScreenLayout.h"
#include "ui/TextButton.h"

#include <cmath>

namespace {

// The action every button builder here passes as the default for "action", so an element that
// names none still fires this word.
const char* const kDefaultAction = "defaultAction";

// "center" gives the images the centre pivot; any other word keeps upper left.
void applyPivot(ButtonBase* button, const engine::Params& attributes)
{
    if (attributes.getString("pivot", "upperLeft") == "center")
        button->setImagePivot(engine::PIVOT_CENTER);
}

// Missing sound names arrive as empty strings; only the combo button passes volumes other than 1.
void applySounds(ButtonBase* button, const engine::Params& attributes, float overVolume, float activeVolume)
{
    button->setSounds(attributes.getString("overSound"), overVolume, attributes.getString("activeSound"),
                      activeVolume);
}

} // namespace

// One font and one colour per state, in the order up, over, active; each missing state copies the
// one before it. With only font="Big" and no colours, all three fonts are "Big" and all three
// colours are kWhite.
ScreenDocHandler::CaptionLooks ScreenDocHandler::readCaptionLooks(const engine::Params& attributes)
{
    CaptionLooks looks;
    looks.fonts[0] = attributes.getString("font");
    looks.fonts[1] = attributes.getString("overFont", looks.fonts[0]);
    looks.fonts[2] = attributes.getString("activeFont", looks.fonts[1]);
    looks.colors[0] = readColorAttribute(attributes, "upColor", kWhite);
    looks.colors[1] = readColorAttribute(attributes, "overColor", looks.colors[0]);
    looks.colors[2] = readColorAttribute(attributes, "activeColor", looks.colors[1]);
    return looks;
}

// An absent or empty attribute gives null without calling openImage. Otherwise it returns the
// surface openImage gives for that name, with noFatalError passed on.
engine::Surface* ScreenDocHandler::namedImage(const engine::Params& attributes, const std::string& key,
                                              bool noFatalError)
{
    const std::string name = attributes.getString(key);
    return name.empty() ? nullptr : openImage(name, noFatalError).surface;
}

void ScreenDocHandler::buildImageButton(const engine::Params& attributes)
{
    // All three images are opened before the up image is checked, so the over and active lookups
    // happen even when the element is then dropped.
    const bool noFatalError = attributes.getBool("nofatalerror", false);
    engine::Surface* up = openImage(attributes.getString("upImg"), noFatalError).surface;
    engine::Surface* over = namedImage(attributes, "overImg", noFatalError);
    engine::Surface* active = namedImage(attributes, "activeImg", noFatalError);
    // The up image is required; without it nothing is built, bound or registered.
    if (!up)
        return;
    RefPtr<ImageButton> button = new ImageButton;
    applyPivot(button.get(), attributes);
    // If setImages refuses the set, the element is dropped; the button is held only by this
    // RefPtr, so it is released.
    if (!button->setImages(up, over, active))
        return;
    // scaleX and scaleY serve both as the starting scale and as the base scale; overScale and
    // upScale default to (1, 1).
    const float scaleX = attributes.getFloat("scaleX", 1.0f);
    const float scaleY = attributes.getFloat("scaleY", 1.0f);
    const engine::Vector2<float> one(1.0f, 1.0f);
    const engine::Vector2<float> overScale = attributes.getVector2f("overScale", one);
    const engine::Vector2<float> upScale = attributes.getVector2f("upScale", one);
    const std::string name = attributes.getString("name", "_ImgButton_");
    button->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    button->setAlpha(attributes.getFloat("opacity", 1.0f));
    button->setScale(scaleX, scaleY);
    button->setOverScale(overScale.x, overScale.y);
    button->setUpScale(upScale.x, upScale.y);
    button->setBaseScale(scaleX, scaleY);
    applySounds(button.get(), attributes, 1.0f, 1.0f);
    button->setScaleTime(attributes.getFloat("scaleTime", 0.5f));
    button->setName(name);
    // Binding connects the click to the layout and keys the action by button. Registration keys
    // the name lower-cased, so of two unnamed image buttons sharing "_ImgButton_" only the later
    // one can be found.
    layout_->bindButtonAction(button.get(), attributes.getString("action", kDefaultAction));
    layout_->registerComponent(button.get(), name);
    applyRenderAttributes(button.get(), attributes);
    currentGroup()->addChild(button.get());
}

void ScreenDocHandler::buildCheckBox(const engine::Params& attributes)
{
    const bool noFatalError = attributes.getBool("nofatalerror", false);
    engine::Surface* unchecked = openImage(attributes.getString("uncheckedImg"), noFatalError).surface;
    engine::Surface* uncheckedOver = namedImage(attributes, "uncheckedOverImg", noFatalError);
    engine::Surface* checked = openImage(attributes.getString("checkedImg"), noFatalError).surface;
    engine::Surface* checkedOver = namedImage(attributes, "checkedOverImg", noFatalError);
    // The unchecked and checked images are both required; the two over images are optional.
    if (!unchecked || !checked)
        return;
    RefPtr<CheckBox> box = new CheckBox;
    applyPivot(box.get(), attributes);
    if (!box->setImages(unchecked, uncheckedOver, checked, checkedOver))
        return;
    // Check boxes use the same default name as image buttons, so unnamed ones replace each other
    // in the registry.
    const std::string name = attributes.getString("name", "_ImgButton_");
    box->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    box->setAlpha(attributes.getFloat("opacity", 1.0f));
    box->setScale(attributes.getFloat("scaleX", 1.0f), attributes.getFloat("scaleY", 1.0f));
    applySounds(box.get(), attributes, 1.0f, 1.0f);
    box->setName(name);
    layout_->bindButtonAction(box.get(), attributes.getString("action", kDefaultAction));
    layout_->registerComponent(box.get(), name);
    applyRenderAttributes(box.get(), attributes);
    currentGroup()->addChild(box.get());
    // The start state is applied last, after the box is bound, registered and placed in its group.
    box->setChecked(attributes.getBool("startOn", false));
}

void ScreenDocHandler::buildTextButton(const engine::Params& attributes)
{
    const CaptionLooks looks = readCaptionLooks(attributes);
    // A missing "font" always drops the element, because fonts[0] is then empty whatever overFont
    // holds.
    if (looks.fonts[0].empty() || looks.fonts[1].empty())
        return;
    const std::string name = attributes.getString("name", "_Text_");
    RefPtr<TextButton> button = new TextButton;
    button->setScale(attributes.getFloat("scaleX", 1.0f), attributes.getFloat("scaleY", 1.0f));
    button->setFonts(getFont(looks.fonts[0]), getFont(looks.fonts[1]), getFont(looks.fonts[2]));
    button->setString(attributes.getString("string"));
    button->setXAlign(horizontalAlign(attributes.getString("xAlign")));
    button->setYAlign(verticalAlign(attributes.getString("yAlign")));
    button->setPosition(attributes.getFloat("x", 0.0f), attributes.getFloat("y", 0.0f));
    applySounds(button.get(), attributes, 1.0f, 1.0f);
    button->setName(name);
    button->setColors(looks.colors[0], looks.colors[1], looks.colors[2]);
    layout_->bindButtonAction(button.get(), attributes.getString("action", kDefaultAction));
    layout_->registerComponent(button.get(), name);
    applyRenderAttributes(button.get(), attributes);
    currentGroup()->addChild(button.get());
}

void ScreenDocHandler::buildComboButton(const engine::Params& attributes)
{
    const std::string action = attributes.getString("action", kDefaultAction);
    // The default name carries the action: action "play" gives "combobutton:play". Unnamed combo
    // buttons therefore collide only when they share an action.
    const std::string name = attributes.getString("name", "combobutton:" + action);
    const CaptionLooks looks = readCaptionLooks(attributes);

    RefPtr<ComboButton> button = new ComboButton;
    button->reset();
    // Unlike the text button, a combo button is built even when no font is named.
    button->setFonts(getFont(looks.fonts[0]), getFont(looks.fonts[1]), getFont(looks.fonts[2]));
    button->setString(attributes.getString("string"));
    button->setXAlign(horizontalAlign(attributes.getString("xAlign")));
    button->setYAlign(verticalAlign(attributes.getString("yAlign")));
    button->setColors(looks.colors[0], looks.colors[1], looks.colors[2]);
    button->setTextOffset(attributes.getVector2f("textOffset", engine::Vector2<float>(0.0f, 0.0f)));

    const bool noFatalError = attributes.getBool("nofatalerror", false);
    // All three images are optional, including up, so a caption-only combo button needs none; null
    // slots go to setImages as they are.
    engine::Surface* up = namedImage(attributes, "upImg", noFatalError);
    engine::Surface* over = namedImage(attributes, "overImg", noFatalError);
    engine::Surface* active = namedImage(attributes, "activeImg", noFatalError);
    applyPivot(button.get(), attributes);
    // The result of setImages is not checked here, unlike for the image button and the check box.
    button->setImages(up, over, active);
    button->setImageOffset(attributes.getVector2f("imageOffset", engine::Vector2<float>(0.0f, 0.0f)));

    const float x = attributes.getFloat("x", 0.0f);
    const float y = attributes.getFloat("y", 0.0f);
    button->setPosition(x, y);
    applySounds(button.get(), attributes, attributes.getFloat("oversoundvolume", 1.0f),
                attributes.getFloat("activesoundvolume", 1.0f));
    button->setName(name);
    button->setAlpha(attributes.getFloat("opacity", 1.0f));
    // One uniform "scale" attribute, not the separate scaleX and scaleY of the other buttons.
    button->setScale(attributes.getFloat("scale", 1.0f));

    // The hit rectangle is kept in the parent's coordinates; an empty or
    // inverted one is none.
    const engine::Rect<int> hit = attributes.getRect("hitrect", engine::Rect<int>());
    if (!hit.isEmpty()) {
        // The position is floored before the shift. Example: x=10.7, y=4 and hitrect (0, 0, 50,
        // 20) give local bounds (10, 4)-(60, 24).
        const float dx = std::floor(x);
        const float dy = std::floor(y);
        button->setLocalBounds(static_cast<float>(hit.left) + dx, static_cast<float>(hit.top) + dy,
                               static_cast<float>(hit.right) + dx, static_cast<float>(hit.bottom) + dy);
    }

    // The action was read at the top of the method because the default name is built from it.
    layout_->bindButtonAction(button.get(), action);
    layout_->registerComponent(button.get(), name);
    applyRenderAttributes(button.get(), attributes);
    currentGroup()->addChild(button.get());
}
