// Small helpers the game manager's states share: switching a component's (or
// the map's) mouse input, leaving the journal's signals, the quit confirmation
// every running state opens on the player's close request, and the program's
// quit.
#pragma once

class VornhelmGameMgr;

namespace sigslot {
class HasSlots;
}

namespace engine {
class Component;
}

namespace gamestates {

// The component takes (or stops taking) mouse input; nothing for null.
void setTakesInput(engine::Component* component, bool takes);
// The manager's world map takes (or stops taking) mouse input.
void setMapTakesInput(VornhelmGameMgr* manager, bool takes);
// The listener leaves the five signals of the manager's journal.
void disconnectJournal(VornhelmGameMgr* manager, sigslot::HasSlots* listener);
// The quit confirmation over the manager's current state.
void enterQuitConfirm(VornhelmGameMgr* manager);
// Ends the program with exit code 0.
void quitProgram();

} // namespace gamestates
