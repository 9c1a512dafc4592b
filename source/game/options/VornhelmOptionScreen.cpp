/*
 * Shows the options and the player's tooltip switch as check boxes and writes changes back.
 * setHost gives the screen its application host and counted options; refreshControls fills every
 * box from its source and connects onAction, which reads the box behind each action and saves the
 * options after handled option toggles. Missing layout items, host, options or user data turn the
 * matching steps into no-ops.
 */
#include "source/game/options/VornhelmOptionScreen.h"

#include "engine/Engine.h"
#include "source/game/options/IOptionScreenHost.h"
#include "source/game/options/VornhelmOptions.h"
#include "source/game/users/VornhelmUserData.h"
#include "ui/CheckBox.h"
#include "ui/TextItem.h"

namespace {

// Layout item names looked up with findComponent; any of them may be absent.
constexpr const char* kSoundCheck = "soundOptionCheck";
constexpr const char* kMusicCheck = "musicOptionCheck";
constexpr const char* kFullScreenCheck = "fullScreenOptionCheck";
constexpr const char* kCustomCursorCheck = "customCursorOptionCheck";
constexpr const char* kTimerTextCheck = "timerTextOptionCheck";
constexpr const char* kTooltipCheck = "showTooltipCheckBox";
constexpr const char* kFullScreenGroup = "fullscreenOptionGrp";
constexpr const char* kVersionText = "VersionText";

} // namespace

VornhelmOptionScreen::VornhelmOptionScreen() = default;

VornhelmOptionScreen::~VornhelmOptionScreen() = default;

std::string VornhelmOptionScreen::getClassName() const
{
    return "VornhelmOptionScreen";
}

void VornhelmOptionScreen::setHost(IOptionScreenHost* host, VornhelmOptions* options)
{
    host_ = host;
    // Takes a counted reference, so the options outlive the caller's pointer.
    options_ = RefPtr<VornhelmOptions>(options);
}

CheckBox* VornhelmOptionScreen::checkBox(const char* name)
{
    return dynamic_cast<CheckBox*>(findComponent(name));
}

void VornhelmOptionScreen::setAvailable(CheckBox* box, bool available, bool checked)
{
    if (!box)
        return;
    box->setInteractive(available);
    // An unavailable box shows unchecked whatever the stored option says, and its stored value is
    // left untouched.
    box->setChecked(available && checked);
    box->setAlpha(available ? 1.0f : kInertAlpha);
}

void VornhelmOptionScreen::refreshControls()
{
    if (options_) {
        setAvailable(checkBox(kSoundCheck), host_ && host_->isSoundAvailable(), options_->isSoundOn());
        setAvailable(checkBox(kMusicCheck), host_ && host_->isMusicAvailable(), options_->isMusicOn());
        refreshFullScreen();
        if (CheckBox* box = checkBox(kCustomCursorCheck))
            box->setChecked(options_->isCustomCursorOn());
        if (CheckBox* box = checkBox(kTimerTextCheck))
            box->setChecked(options_->isTimerTextOn());
    }
    // Disconnecting first keeps one connection however many times the screen is refreshed.
    actionSignal.disconnect(this);
    actionSignal.connect(this, &VornhelmOptionScreen::onAction);
    if (TextItem* version = findTextItem(kVersionText))
        version->setString("Version " + engine::getEngine()->getVersionString());
    // The tooltip box follows the current player's data, not the options.
    VornhelmUserData* user = host_ ? host_->getUserData() : nullptr;
    CheckBox* tooltips = checkBox(kTooltipCheck);
    if (user && tooltips)
        tooltips->setChecked(user->getShowTooltips());
}

void VornhelmOptionScreen::refreshFullScreen()
{
    engine::Engine* engine = engine::getEngine();
    const bool fullScreen = engine->isFullScreen();
    if (CheckBox* box = checkBox(kFullScreenCheck))
        box->setChecked(fullScreen);
    // The options take the display's real state, not the box's; they are not saved here.
    if (options_)
        options_->setFullScreen(fullScreen);
    if (engine->isFullScreenForced())
        hideElement(kFullScreenGroup);
    else
        showElement(kFullScreenGroup);
}

void VornhelmOptionScreen::saveOptions()
{
    if (options_)
        options_->save();
}

void VornhelmOptionScreen::onAction(const std::string& action)
{
    // The tooltip and credits actions need only the host or the user data, so they run before the
    // options and host check.
    VornhelmUserData* user = host_ ? host_->getUserData() : nullptr;
    if (action == "credits") {
        if (host_)
            host_->openCredits();
        return;
    }
    if (action == "resettooltips") {
        if (!user)
            return;
        user->clearSeenTooltips();
        if (CheckBox* box = checkBox(kTooltipCheck)) {
            box->setChecked(true);
            user->setShowTooltips(true);
            user->save();
        }
        return;
    }
    if (action == "toggleTooltips") {
        CheckBox* box = checkBox(kTooltipCheck);
        if (box && user) {
            user->setShowTooltips(box->isChecked());
            user->save();
        }
        return;
    }
    // The option toggles below need both the options and the host.
    if (!options_ || !host_)
        return;
    if (action == "toggleSound") {
        // An inert box (no sound engine) changes nothing, whatever sent it.
        CheckBox* box = checkBox(kSoundCheck);
        if (!box || !host_->isSoundAvailable())
            return;
        options_->setSoundOn(box->isChecked());
        host_->setSoundEnabled(options_->isSoundOn());
    } else if (action == "toggleMusic") {
        CheckBox* box = checkBox(kMusicCheck);
        if (!box || !host_->isMusicAvailable())
            return;
        options_->setMusicOn(box->isChecked());
        host_->setMusicEnabled(options_->isMusicOn());
    } else if (action == "toggleFullScreen") {
        CheckBox* box = checkBox(kFullScreenCheck);
        if (!box)
            return;
        // The host switches the display and stores the state it reached, which may differ from the
        // box.
        host_->syncFullScreen(box->isChecked());
    } else if (action == "togglecustomCursor") {
        CheckBox* box = checkBox(kCustomCursorCheck);
        if (!box)
            return;
        options_->setCustomCursorOn(box->isChecked());
    } else if (action == "toggleTimerText") {
        CheckBox* box = checkBox(kTimerTextCheck);
        if (!box)
            return;
        options_->setTimerTextOn(box->isChecked());
    } else {
        // Unknown actions return without saving.
        return;
    }
    // Reached only by a handled option toggle.
    saveOptions();
}
