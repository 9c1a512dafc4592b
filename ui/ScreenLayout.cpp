/*
 * Holds a loaded screen as a container. A ScreenDocHandler parses the layout XML into it, filling
 * its registries of components, groups, text items, modifiers and blit effects, and binding
 * buttons and keys to action names. Component, group and text-item names are stored lower-cased;
 * lookups try the exact name first and then, on request, the lower-cased one. Modifiers and
 * effects keep their names as given. A button click or key press passes an input check and then
 * emits actionSignal with the bound action name. Keys reach onKey only after setInteractive(true)
 * connects it to the engine's key-down signal.
 */
#include "ui/ScreenLayout.h"

#include "engine/BltFx.h"
#include "engine/Engine.h"
#include "engine/MasterDocHandler.h"
#include "engine/Modifier.h"
#include "engine/Scene.h"
#include "engine/StringUtil.h"
#include "engine/XmlParse.h"
#include "resources/Theme.h"
#include "ui/ButtonBase.h"
#include "ui/ScreenDocHandler.h"
#include "ui/TextItem.h"

namespace {

// The lookup of the three name registries: exact, then (with retry) the
// lower-cased name, whose hit is kept under the name as asked.
template <class Map>
auto findByName(Map& map, const std::string& name, bool retry) -> decltype(map.begin()->second.get())
{
    // An empty name never matches, even with retry.
    if (name.empty())
        return nullptr;
    auto found = map.find(name);
    if (found != map.end())
        return found->second.get();
    if (!retry)
        return nullptr;
    found = map.find(toLowerCopy(name));
    if (found == map.end())
        return nullptr;
    // The hit is copied out before map[name] inserts an entry, so the returned value never relies
    // on the iterator after the insertion. Asking "OK" with retry finds "ok" and adds "OK", so the
    // next lookup of "OK" matches exactly.
    auto value = found->second;
    map[name] = value;
    return value.get();
}

} // namespace

ScreenLayout::ScreenLayout()
{
    setFlags(FLAG_NEEDS_UPDATE);
}

ScreenLayout::ScreenLayout(const std::string& path, Theme* theme) : ScreenLayout()
{
    // A failed load only logs, and only when an engine exists; the layout object is still
    // constructed.
    if (!loadLayout(path, theme))
        if (engine::Engine* engine = engine::getEngine())
            engine->log("WARNING: could not load the screen layout \"%s\"\n", path.c_str());
}

ScreenLayout::~ScreenLayout()
{
    disconnectAll();
    actionSignal.disconnectAll();
    buttonActions_.clear();
    groups_.clear();
    textItems_.clear();
    components_.clear();
    keyActions_.clear();
    modifiers_.clear();
    bltFxs_.clear();
}

std::string ScreenLayout::getClassName() const
{
    return "ScreenLayout";
}

void ScreenLayout::setInteractive(bool on)
{
    if (engine::Engine* engine = engine::getEngine()) {
        // Disconnecting first means repeated calls with true never connect onKey twice.
        engine->keyDownSignal.disconnect(this);
        if (on)
            engine->keyDownSignal.connect(this, &ScreenLayout::onKey);
    }
    engine::Container::setInteractive(on);
}

// --- loading ------------------------------------------------------------------------------

bool ScreenLayout::loadLayout(const std::string& path)
{
    return loadLayout(path, nullptr);
}

bool ScreenLayout::loadLayout(const std::string& path, Theme* theme)
{
    if (path.empty())
        return false;
    engine::Engine* engine = engine::getEngine();
    // Without an engine, the handler gets detail level 0.
    const int detailLevel = engine ? engine->getDetailLevel() : 0;
    // Key actions from an earlier load are cleared; the other registries are kept and added to.
    clearKeyActions();
    RefPtr<engine::MasterDocHandler> master = new engine::MasterDocHandler;
    RefPtr<ScreenDocHandler> handler = new ScreenDocHandler(this, detailLevel, theme);
    // This handler is pushed only for the "screen" element.
    master->pushHandler("screen", handler.get());
    const bool loaded = engine::parseXmlWithReport(path, master.get());
    if (loaded)
        setName(path);
    return loaded;
}

// --- registries ---------------------------------------------------------------------------

void ScreenLayout::registerComponent(engine::Component* component, const std::string& name)
{
    // Keys are lower-cased; a later registration under the same name replaces the earlier one.
    components_[toLowerCopy(name)] = component;
}

void ScreenLayout::registerTextItem(TextItem* item, const std::string& name)
{
    textItems_[toLowerCopy(name)] = item;
}

void ScreenLayout::registerGroup(engine::Container* group, const std::string& name)
{
    groups_[toLowerCopy(name)] = group;
}

void ScreenLayout::registerModifier(engine::Modifier* modifier, const std::string& name)
{
    // emplace keeps the first entry for a name, so a null modifier from an unknown type still
    // claims it.
    modifiers_.emplace(name, RefPtr<engine::Modifier>(modifier));
}

void ScreenLayout::registerBltFx(engine::BltFx* effect, const std::string& name)
{
    bltFxs_.emplace(name, RefPtr<engine::BltFx>(effect));
}

engine::Modifier* ScreenLayout::findModifier(const std::string& name) const
{
    auto found = modifiers_.find(name);
    return found == modifiers_.end() ? nullptr : found->second.get();
}

engine::BltFx* ScreenLayout::findBltFx(const std::string& name) const
{
    auto found = bltFxs_.find(name);
    return found == bltFxs_.end() ? nullptr : found->second.get();
}

engine::Component* ScreenLayout::findComponent(const std::string& name, bool retry)
{
    return findByName(components_, name, retry);
}

engine::Container* ScreenLayout::findGroup(const std::string& name, bool retry)
{
    return findByName(groups_, name, retry);
}

TextItem* ScreenLayout::findTextItem(const std::string& name, bool retry)
{
    return findByName(textItems_, name, retry);
}

// --- actions ------------------------------------------------------------------------------

void ScreenLayout::bindButtonAction(ButtonBase* button, const std::string& action)
{
    button->clicked.connect(this, &ScreenLayout::onButtonClicked);
    buttonActions_[button] = action;
}

std::string ScreenLayout::getButtonAction(const ButtonBase* button) const
{
    // The cast only matches the map's non-const key type; the button is not modified.
    const auto found = buttonActions_.find(const_cast<ButtonBase*>(button));
    return found == buttonActions_.end() ? std::string() : found->second;
}

void ScreenLayout::setDefaultAction(const std::string& action)
{
    defaultAction_ = action;
}

void ScreenLayout::setCancelAction(const std::string& action)
{
    cancelAction_ = action;
}

void ScreenLayout::addKeyAction(int key, const std::string& action)
{
    keyActions_[key].insert(action);
}

void ScreenLayout::clearKeyActions()
{
    keyActions_.clear();
}

void ScreenLayout::fireAction(const std::string& action)
{
    actionSignal.emit(action);
}

bool ScreenLayout::inputAllowed(const engine::Component* component)
{
    engine::Scene* scene = engine::getScene();
    return !scene || scene->isInputAllowed(component);
}

void ScreenLayout::onButtonClicked(ButtonBase* button)
{
    // A click passes if either the layout or the button may take input.
    if (!inputAllowed(this) && !inputAllowed(button))
        return;
    auto found = buttonActions_.find(button);
    if (found == buttonActions_.end())
        return;
    // An action may drop the last reference to the layout.
    RefPtr<ScreenLayout> hold(this);
    // The action is copied before firing because a handler may change buttonActions_.
    const std::string action = found->second;
    fireAction(action);
}

void ScreenLayout::onKey(int key)
{
    if (!inputAllowed(this))
        return;
    RefPtr<ScreenLayout> hold(this);
    // Key 13 (Enter) fires the default action and key 27 (Escape) the cancel action. When that
    // action is unset, the key falls through to its bound key actions.
    if (key == 13 && !defaultAction_.empty()) {
        const std::string action = defaultAction_;
        fireAction(action);
        return;
    }
    if (key == 27 && !cancelAction_.empty()) {
        const std::string action = cancelAction_;
        fireAction(action);
        return;
    }
    // A copy: an action may change the key actions while they are fired.
    const std::map<int32_t, std::set<std::string>> actions = keyActions_;
    auto found = actions.find(key);
    if (found == actions.end())
        return;
    // A key's actions fire in the set's sorted order, each once, even if it was bound twice.
    for (const std::string& action : found->second)
        fireAction(action);
}
