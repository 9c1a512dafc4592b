/*
 * Builds, runs and tears down a tooltip. show looks up the background set and picks a frame by
 * placement code or by screen quadrant. It nests the content screen in the frame's client area and
 * adds the frame to the tooltip's scene item. update counts the lifetime down. An "ok" through
 * onButton, a time-out or dismiss sets closing_, and the next update then moves the fading frame
 * to the layer, drops the screens and the focus, and returns true.
 */
#include "source/game/VornhelmToolTip.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/DataAccess.h"
#include "source/data/VornhelmAppClass.h"
#include "source/data/VornhelmTooltipBackgroundSetClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/ITooltipFocus.h"
#include "source/game/users/VornhelmUserData.h"
#include "ui/CheckBox.h"
#include "ui/FadeTransition.h"
#include "source/game/RequiredLayoutItems.h"

namespace {

constexpr const char* kLocation = "source/game/VornhelmToolTip.cpp";
// The screen the quadrants split when the data name none.
constexpr float kDefaultWidth = 800.0f;
constexpr float kDefaultHeight = 600.0f;

// The middle of the game's screen: half of the application class's
// "screendimensions".
engine::Vector2<float> screenCentre()
{
    // Data errors are silenced for the lookup; a missing "std" class or any non-positive dimension
    // falls back to 800 by 600, centre (400, 300).
    DataErrorSuppression quiet;
    const VornhelmAppClass* appClass = findDataItemAs<VornhelmAppClass>("std");
    float width = kDefaultWidth;
    float height = kDefaultHeight;
    if (appClass && appClass->screenDimensions.x > 0 && appClass->screenDimensions.y > 0) {
        width = static_cast<float>(appClass->screenDimensions.x);
        height = static_cast<float>(appClass->screenDimensions.y);
    }
    return {width / 2.0f, height / 2.0f};
}

CheckBox* findCheck(GenericScreen* screen)
{
    return screen ? dynamic_cast<CheckBox*>(screen->findComponent("tooltipCheck")) : nullptr;
}

} // namespace

GenericScreen* chooseTooltipBackground(const VornhelmTooltipBackgroundSetClass& set, const std::string& placement,
                                       const engine::Vector2<float>& anchor)
{
    // Codes compare in lower case, so "LR" selects lower right.
    std::string code = toLowerCopy(placement);
    if (code.empty()) {
        const engine::Vector2<float> centre = screenCentre();
        // A y at or beyond the centre counts as lower, and ties go to lower and right; on an 800
        // by 600 screen, anchor (500, 100) gives "ur".
        code = anchor.y >= centre.y ? (anchor.x >= centre.x ? "lr" : "ll") : (anchor.x >= centre.x ? "ur" : "ul");
    }
    // Upper left is the default, so any unknown code lands here.
    const std::string* layout = &set.upperLeftLayout;
    const engine::Vector2<float>* point = &set.upperLeftTargetPoint;
    if (code == "lr") {
        layout = &set.lowerRightLayout;
        point = &set.lowerRightTargetPoint;
    } else if (code == "ur") {
        layout = &set.upperRightLayout;
        point = &set.upperRightTargetPoint;
    } else if (code == "ll") {
        layout = &set.lowerLeftLayout;
        point = &set.lowerLeftTargetPoint;
    }
    GenericScreen* screen = new GenericScreen(*layout, appTheme());
    screen->updateBounds();
    // Shifts the frame so its target point lies on the anchor: anchor (500, 100) with target point
    // (20, 10) puts the frame at (480, 90).
    screen->setPosition(anchor - *point);
    return screen;
}

VornhelmTooltip::VornhelmTooltip(VornhelmTooltipClass* tooltipClass)
    : VornhelmClassInstance<VornhelmTooltipClass>(tooltipClass)
{
}

VornhelmTooltip::~VornhelmTooltip() = default;

bool VornhelmTooltip::show()
{
    if (closing_)
        return false;
    // The countdown spans fade-in plus lifetime, e.g. 0.5 + 4 = 4.5 seconds; a lifetime of zero or
    // less leaves 0, meaning no time-out.
    remaining_ = dataClass->lifetime > 0.0f ? dataClass->fadeTime + dataClass->lifetime : 0.0f;

    const VornhelmTooltipBackgroundSetClass* set = nullptr;
    {
        DataErrorSuppression quiet;
        set = findDataItemAs<VornhelmTooltipBackgroundSetClass>(dataClass->backgroundLayoutSet);
    }
    if (!set)
        engine::fatalErrorAt(kLocation, __LINE__, "NO BACKGROUND LAYOUT SET called (%s) FOR Tooltip",
                             dataClass->backgroundLayoutSet.c_str());

    // The focus writes its own tooltip position into the anchor before the frame is chosen and
    // placed.
    if (focus_)
        focus_->getTooltipPosition(anchor_);

    background_ = chooseTooltipBackground(*set, placement_, anchor_);
    background_->actionSignal.connect(this, &VornhelmTooltip::onButton);
    background_->setTransitions(new FadeTransition(dataClass->fadeTime), new FadeTransition(dataClass->fadeTime));

    content_ = new GenericScreen(dataClass->contentLayout, appTheme());
    content_->actionSignal.connect(this, &VornhelmTooltip::onButton);

    engine::Container* attach = background_->findGroup(RequiredLayoutItems::kClientAreaAttach);
    if (!attach)
        engine::fatalErrorAt(kLocation, __LINE__, "NO \"clientareaattach\" IN Tooltip BACKGROUND (SET \"%s\")",
                             dataClass->backgroundLayoutSet.c_str());
    attach->addChild(content_.get());

    auto* item = dynamic_cast<engine::Container*>(getSceneItem());
    if (!item)
        engine::fatalErrorAt(kLocation, __LINE__, "Tooltip \"%s\" HAS NO CONTAINER TO SHOW IN", dataClass->name.c_str());
    item->addChild(background_.get());
    background_->setFlags(engine::Component::FLAG_ALWAYS_UPDATED);
    background_->show();
    background_->setModal(true, false, false, false);

    // Starts checked, so tooltips go off only if the player clears the box before "ok".
    if (CheckBox* check = findCheck(background_.get()))
        check->setChecked(true);

    // shown_ gates both the teardown in update and the check-box read in onButton.
    shown_ = true;
    if (focus_)
        focus_->onTooltipShown(this);

    IVornhelmApp* app = getVornhelmApp();
    if (app && !dataClass->revealSound.empty())
        app->playSound(dataClass->revealSound, 1.0f, 1.0f);
    if (engine::Engine* engine = engine::getEngine())
        engine->log("Showing tooltip \"%s\"\n", dataClass->name.c_str());
    return true;
}

bool VornhelmTooltip::update(float seconds)
{
    if (!closing_) {
        if (remaining_ > 0.0f) {
            // Reaching zero closes by the same path as "ok"; the teardown waits for the next
            // update, since this call still returns false.
            remaining_ -= seconds;
            if (remaining_ <= 0.0f)
                onButton("ok");
        }
        return false;
    }
    // Held because forgetFocus lets the focus drop what may be the last reference.
    RefPtr<VornhelmTooltip> alive(this);
    if (shown_ && background_) {
        background_->hide(false);
        background_->setFlags(engine::Component::FLAG_DELETE_WHEN_FINISHED);
        // Runs before the screens are reset because it uses background_; the frame deletes itself
        // once its fade-out finishes.
        handFrameToLayer();
        background_.reset();
        content_.reset();
    }
    forgetFocus();
    return true;
}

void VornhelmTooltip::onButton(const std::string& action)
{
    if (action != "ok")
        return;
    // Closing is set even with no player or an unshown tooltip; only the check-box read needs
    // them.
    closing_ = true;
    IVornhelmApp* app = getVornhelmApp();
    VornhelmUserData* player = app ? app->getUserData() : nullptr;
    if (!shown_ || !background_ || !player)
        return;
    CheckBox* check = findCheck(background_.get());
    if (check && !check->isChecked()) {
        player->setShowTooltips(false);
        player->save();
    }
}

void VornhelmTooltip::dismiss()
{
    // The focus is cleared before "ok", so the later update's forgetFocus finds none to tell.
    RefPtr<VornhelmTooltip> alive(this);
    forgetFocus();
    onButton("ok");
}

void VornhelmTooltip::markSeen()
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmUserData* player = app ? app->getUserData() : nullptr;
    if (!player)
        return;
    // An empty list saves nothing; otherwise the data is saved once per key.
    for (const std::string& key : dataClass->markSeen) {
        player->addSeenTooltip(key);
        player->save();
    }
}

// The fading frame moves, in place, from the tooltip's item to the layer
// holding it, and the item leaves: the frame outlives the tooltip and goes
// once faded, and the layer keeps nothing of the tooltip.
void VornhelmTooltip::handFrameToLayer()
{
    engine::Component* item = getSceneItem();
    engine::Container* layer = item ? item->getParent() : nullptr;
    if (!layer)
        return;
    // Holds the item so removing it from the layer cannot destroy it mid-call.
    RefPtr<engine::Component> hold(item);
    // The frame's position was relative to the item, so adding the item's position keeps it in
    // place in the layer; e.g. item (100, 50) and frame (10, 20) give (110, 70).
    background_->setPosition(background_->getPosition() + item->getPosition());
    layer->addChild(background_.get());
    layer->removeChild(item);
}

// The focus may let go of the tooltip while it is told: it is dropped first.
void VornhelmTooltip::forgetFocus()
{
    ITooltipFocus* focus = focus_;
    focus_ = nullptr;
    if (focus)
        focus->clearTooltip(this);
}
