// The options screen of the title menu and the in-game menu: its check
// boxes show and change the options (sound, music, full screen, custom
// cursor, timer text) and the current player's tooltip switch. Every layout
// item is optional. Toggles read their box, so repeating one changes
// nothing further, and save the options at once.
#pragma once

#include "engine/RefPtr.h"
#include "ui/GenericScreen.h"

#include <string>

class CheckBox;
class IOptionScreenHost;
class VornhelmOptions;

class VornhelmOptionScreen : public GenericScreen {
public:
    static constexpr float kInertAlpha = 0.8f;

    VornhelmOptionScreen();
    ~VornhelmOptionScreen() override;

    std::string getClassName() const override;

    // The application (not counted) and the options (counted).
    void setHost(IOptionScreenHost* host, VornhelmOptions* options);
    // Before each showing: every box from its source, the version text, and
    // the action handler connected once.
    void refreshControls();
    // The full-screen box from the display, and the full-screen group hidden
    // while the display cannot leave full screen.
    void refreshFullScreen();
    void onAction(const std::string& action);

private:
    CheckBox* checkBox(const char* name);
    // A box that takes input at alpha 1, or is inert, unchecked, at kInertAlpha.
    void setAvailable(CheckBox* box, bool available, bool checked);
    void saveOptions();

    IOptionScreenHost* host_ = nullptr;
    RefPtr<VornhelmOptions> options_;
};
