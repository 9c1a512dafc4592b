// The current player's own data for the application: switching players
// saves the old player's data, opens the new player's key (the same key the
// user list keeps the player under) as persist root 502 and restores the
// data there; a player about to be deleted has its data dropped unsaved, so
// that nothing writes the deleted key again.
#pragma once

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "source/game/users/VornhelmUserData.h"

#include <string>

class CurrentPlayer {
public:
    CurrentPlayer(const std::string& vendorName, const std::string& gameKey);
    ~CurrentPlayer();
    CurrentPlayer(const CurrentPlayer&) = delete;
    CurrentPlayer& operator=(const CurrentPlayer&) = delete;

    // Makes the named player current. False, logged, with the current player
    // kept, for a name that is no player name or a key the store cannot
    // open; a failed restore leaves no current data.
    bool change(const std::string& name);
    // When the named player is current, its data and root 502 are let go
    // without saving.
    void forget(const std::string& name);
    // Saves the current data; false when there are none or the save failed.
    bool save();

    // Null while no player is current.
    VornhelmUserData* getData() const { return data_.get(); }
    const std::string& getName() const { return name_; }

private:
    std::string usersPath_;  // empty when the vendor or game name cannot name a key
    std::string name_;
    RefPtr<engine::PersistKey> key_;
    RefPtr<VornhelmUserData> data_;
};
