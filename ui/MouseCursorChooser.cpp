/*
 * Tracks cursor requests and keeps one matching cursor on the engine's stack. requests_ maps each
 * state to the owners requesting it, and activeStates_ holds the states that have owners. Each
 * change calls updateCursor, which hands the last matching entry to applyCursor. applyCursor swaps
 * the chooser's single pushed cursor, and pushed_ ensures popOwnCursor only pops what the chooser
 * pushed.
 */
#include "ui/MouseCursorChooser.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "resources/IEffectHost.h"
#include "resources/Theme.h"

MouseCursorChooser::MouseCursorChooser(const std::vector<MouseCursorEntry>* cursors) : cursors_(cursors) {}

MouseCursorChooser::~MouseCursorChooser()
{
    popOwnCursor();
}

void MouseCursorChooser::requestCursor(const void* owner, bool on, const std::string& state)
{
    // operator[] may create an empty set. It is erased below, so withdrawing an unknown request
    // leaves nothing behind.
    std::set<const void*>& owners = requests_[state];
    if (on)
        owners.insert(owner);
    else
        owners.erase(owner);
    if (!owners.empty()) {
        activeStates_.insert(state);
    } else {
        requests_.erase(state);
        activeStates_.erase(state);
    }
    updateCursor();
}

bool MouseCursorChooser::matches(const MouseCursorEntry& entry) const
{
    size_t found = 0;
    for (const std::string& mode : entry.viewModes)
        for (const std::string& state : activeStates_)
            if (state.find(mode) != std::string::npos) {
                ++found;
                break;
            }
    return found == entry.viewModes.size();
}

void MouseCursorChooser::updateCursor()
{
    if (!cursors_)
        return;
    const std::vector<MouseCursorEntry>& entries = *cursors_;
    // Walks from the end, so later entries win over earlier ones.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (matches(*it)) {
            applyCursor(&*it);
            return;
        }
}

void MouseCursorChooser::popOwnCursor()
{
    if (!pushed_)
        return;
    // Cleared before popping, so the chooser never pops twice even without an engine.
    pushed_ = false;
    if (engine::Engine* engine = engine::getEngine())
        engine->popCursor();
}

void MouseCursorChooser::applyCursor(const MouseCursorEntry* entry)
{
    if (!customCursor_ || !entry || entry == current_)
        return;
    popOwnCursor();
    // Recorded before the engine check, so without an engine the entry still counts as shown and
    // is not retried.
    current_ = entry;
    engine::Engine* engine = engine::getEngine();
    if (!engine)
        return;
    if (entry->resourceId != 0) {
        engine->pushCursor(entry->resourceId);
        pushed_ = true;
        return;
    }
    IEffectHost* host = getEffectHost();
    Theme* theme = host ? host->getTheme() : nullptr;
    engine::Surface* surface = theme ? theme->getSurface(entry->hardwareCursorImg, true) : nullptr;
    if (!surface)
        engine::fatalError("COULD NOT GET SURFACE \"%s\" FOR MOUSE CURSOR", entry->hardwareCursorImg.c_str());
    engine->pushImageCursor(surface, entry->transparentColor);
    pushed_ = true;
}

void MouseCursorChooser::setCustomCursorEnabled(bool on)
{
    if (on == customCursor_)
        return;
    customCursor_ = on;
    if (engine::Engine* engine = engine::getEngine())
        engine->setCursorEnabled(on);
    if (on) {
        updateCursor();
    } else {
        // Forgetting the entry lets the next enable push it again.
        current_ = nullptr;
        popOwnCursor();
    }
}
