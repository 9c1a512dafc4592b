// Makes the game manager's states: registerGameStates() gives every new game
// manager its states (the manager calls the maker from its constructor).
#pragma once

class VornhelmGameMgr;

// Fills the manager's state members with new states.
void makeGameStates(VornhelmGameMgr& manager);
// Installs makeGameStates as the game manager's states maker.
void registerGameStates();
