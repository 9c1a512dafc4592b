// The screens open in one region of the game scene, in three stacks: pop-ups
// over menus over under-menus, each on a scene layer of its own. A pushed
// screen hides the one below it on its stack; only the top screen of the
// highest non-empty stack takes input; darkening layers follow the stacks;
// and the whole stack takes no input while the camera is away from its
// region.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "ui/GenericScreen.h"

#include <map>
#include <string>
#include <vector>

class IMenuScene;

class MenuStack : public engine::Object {
public:
    using ScreenList = std::vector<RefPtr<GenericScreen>>;

    MenuStack(const std::string& menuLayer, const std::string& underMenuLayer, const std::string& darkenLayer,
              const std::string& popupLayer, const std::string& popupDarkenLayer);
    ~MenuStack() override;

    // True when something opens (the first screen) or false when the last closes.
    sigslot::signal1<bool> menuOpenChanged;
    // Each screen that leaves the stack.
    sigslot::signal1<GenericScreen*> screenRemoved;

    // Shows the screen on top of the under-menus, pop-ups or menus (in that
    // order of the flags), modal, on a new input layer when asked. A screen
    // the stack holds already moves there from its old place (a screen
    // already on top of that stack stays as it is). True.
    bool push(GenericScreen* screen, bool under, bool popup, bool newLayer);
    // Takes the screen off its stack; the new top shows again. False when no
    // stack held it. The screen stays a child of its layer, hiding.
    bool remove(GenericScreen* screen);
    // Recomputes which screen takes input and which darkening is on.
    void refresh();
    // Active exactly while the camera rests on the region (always without one).
    void checkRegion();
    void setActive(bool active);
    const std::string& getLayerName(bool popup, bool under) const;

    // Whether one of the three stacks holds the screen.
    bool contains(GenericScreen* screen) const { return stackOf_.count(screen) != 0; }
    bool isActive() const { return active_; }
    bool isNoneOpen() const { return noneOpen_; }
    void setRegion(const std::string& region) { region_ = region; }
    const std::string& getRegion() const { return region_; }
    const ScreenList& getPopups() const { return popups_; }
    const ScreenList& getMenus() const { return menus_; }
    const ScreenList& getUnderMenus() const { return underMenus_; }

private:
    static IMenuScene* scene();
    ScreenList& stackFor(bool under, bool popup);
    // Before a push onto the target: a screen held already leaves its old
    // place, the screen below it showing again unless it stays on that
    // stack. False when it is on top of the target already (nothing to do).
    bool takeOutToMove(GenericScreen* screen, ScreenList& target);

    ScreenList popups_;
    ScreenList menus_;
    ScreenList underMenus_;
    std::map<GenericScreen*, ScreenList*> stackOf_;
    bool noneOpen_ = true;
    bool active_ = true;
    std::string menuLayer_;
    std::string underMenuLayer_;
    std::string darkenLayer_;
    std::string popupDarkenLayer_;
    std::string popupLayer_;
    std::string region_;
};
