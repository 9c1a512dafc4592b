// The container every menu, dialog, overlay and in-game panel is built into.
// It is filled from a screen layout file, keeps the file's components
// reachable by name, turns button clicks and key presses into named actions
// and publishes every action on one signal. Game code finds the widgets it
// needs by name and listens to actionSignal.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace engine {
class BltFx;
class Modifier;
}
class ButtonBase;
class TextItem;
class Theme;

class ScreenLayout : public engine::Container, public sigslot::HasSlots {
public:
    // An empty layout that is updated every frame while in the scene.
    ScreenLayout();
    // Loads the file with the theme (or none); the layout is named after the
    // path when the load succeeds, and a failed load is logged.
    ScreenLayout(const std::string& path, Theme* theme);
    // Disconnects every slot and empties the registries.
    ~ScreenLayout() override;

    // Every action, by name.
    sigslot::signal1<const std::string&> actionSignal;

    std::string getClassName() const override;
    // Besides the input mask: keys reach onKey exactly while on, once each.
    void setInteractive(bool on) override;

    // Parses the file into the layout, adding to what earlier loads built.
    // False for an empty path or a file that cannot be read.
    virtual bool loadLayout(const std::string& path);
    virtual bool loadLayout(const std::string& path, Theme* theme);
    // Entries under the lower-cased name, replacing earlier ones.
    virtual void registerComponent(engine::Component* component, const std::string& name);
    virtual void registerTextItem(TextItem* item, const std::string& name);
    // The button's clicks fire the action.
    virtual void bindButtonAction(ButtonBase* button, const std::string& action);
    // Fired by Enter / Escape.
    virtual void setDefaultAction(const std::string& action);
    virtual void setCancelAction(const std::string& action);
    virtual void onKey(int key);
    virtual void addKeyAction(int key, const std::string& action);
    virtual void clearKeyActions();
    virtual void fireAction(const std::string& action);

    void registerGroup(engine::Container* group, const std::string& name);
    // The first object registered under an exact name stays.
    void registerModifier(engine::Modifier* modifier, const std::string& name);
    void registerBltFx(engine::BltFx* effect, const std::string& name);
    engine::Modifier* findModifier(const std::string& name) const;
    engine::BltFx* findBltFx(const std::string& name) const;
    // Null for an empty or unknown name. With retry, a miss is looked up
    // lower-cased and a hit is kept under the name as given.
    engine::Component* findComponent(const std::string& name, bool retry = true);
    engine::Container* findGroup(const std::string& name, bool retry = true);
    TextItem* findTextItem(const std::string& name, bool retry = true);

    void onButtonClicked(ButtonBase* button);
    // The action bound to the button ("" for a button of no action here).
    std::string getButtonAction(const ButtonBase* button) const;

    const std::string& getDefaultAction() const { return defaultAction_; }
    const std::string& getCancelAction() const { return cancelAction_; }
    void setScreenSize(const engine::Vector2<int>& size) { screenSize_ = size; }
    const engine::Vector2<int>& getScreenSize() const { return screenSize_; }
    const std::map<int32_t, std::set<std::string>>& getKeyActions() const { return keyActions_; }
    bool hasModifierName(const std::string& name) const { return modifiers_.count(name) != 0; }

private:
    // False when there is a scene and it keeps input from the component.
    static bool inputAllowed(const engine::Component* component);

    std::map<ButtonBase*, std::string> buttonActions_;
    std::map<std::string, RefPtr<engine::Container>> groups_;
    std::map<std::string, RefPtr<TextItem>> textItems_;
    // Counted, so that an entry whose component left the layout (the
    // children of a frozen composite, a deleted child) never dangles.
    std::map<std::string, RefPtr<engine::Component>> components_;
    std::map<int32_t, std::set<std::string>> keyActions_;
    std::string defaultAction_;
    std::string cancelAction_;
    engine::Vector2<int> screenSize_{0, 0};
    std::map<std::string, RefPtr<engine::Modifier>> modifiers_;
    std::map<std::string, RefPtr<engine::BltFx>> bltFxs_;
};
