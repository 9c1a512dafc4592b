// Chooses the mouse cursor from what the game is doing: parts of the game
// request named cursor states on behalf of an owner ("overbutton",
// "leftmousedown", "overcell", "cellclass:" + a class ...) and withdraw them;
// a state is active while any owner requests it. The last cursor of its list
// whose states are all active is shown, on the engine's cursor stack, while
// the custom cursor is on. The chooser keeps at most one entry on that stack,
// so the system arrow shows beneath it. The game's cursor manager is built on
// it.
#pragma once

#include "engine/Object.h"
#include "ui/MouseCursorEntry.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class MouseCursorChooser : public engine::Object {
public:
    // The cursors in list order, not owned; none chooses nothing.
    explicit MouseCursorChooser(const std::vector<MouseCursorEntry>* cursors);
    ~MouseCursorChooser() override;

    // Adds (on) or withdraws the owner's request for the state, then picks
    // the cursor.
    void requestCursor(const void* owner, bool on, const std::string& state);
    void setCustomCursorEnabled(bool on);
    // Applies the last entry whose states are all active; none leaves the
    // cursor as it is.
    void updateCursor();
    // Shows the entry unless the custom cursor is off or it is shown already.
    void applyCursor(const MouseCursorEntry* entry);

    bool isCustomCursorEnabled() const { return customCursor_; }
    const MouseCursorEntry* getCurrentCursor() const { return current_; }
    const std::set<std::string>& getActiveStates() const { return activeStates_; }
    // Every view mode occurs inside some active state.
    bool matches(const MouseCursorEntry& entry) const;

private:
    // Takes the chooser's entry off the engine's cursor stack.
    void popOwnCursor();

    const std::vector<MouseCursorEntry>* cursors_;  // not owned
    std::map<std::string, std::set<const void*>> requests_;
    std::set<std::string> activeStates_;
    const MouseCursorEntry* current_ = nullptr;
    bool customCursor_ = false;
    bool pushed_ = false;
};
