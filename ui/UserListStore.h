// The players of the game ("users"): one key per player under
// "Software\<company>\<product>\users" in the user's store, beside the
// "activeUser" value naming the current one. The store keeps them sorted by
// name with a current index and writes every change through at once; it is
// itself its changed signal, emitted after each add, removal and change of
// the current player (not by open).
//
// A player's key is named by the encoded player name (PersistKeyName), so
// names like "AC/DC", "a\b" or ".." are ordinary players. Main thread only.
#pragma once

#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "ui/UserInfo.h"

#include <cstddef>
#include <string>
#include <vector>

class UserListStore : public sigslot::signal0 {
public:
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr const char* kActiveUserValue = "activeUser";

    // The process's store, made on first use.
    static UserListStore& instance();

    UserListStore(const UserListStore&) = delete;
    UserListStore& operator=(const UserListStore&) = delete;

    // Opens "Software\" + company + "\" + product + "\users" in the user's
    // store (the old key released) and loads the players. False when either
    // name cannot be one store key, the key cannot be opened or its sub-keys
    // cannot be listed; the list is then empty.
    bool open(const std::string& company, const std::string& product);
    // Releases the key and empties the list (the end of the run, and tests).
    void close();

    // Adds a player with a new name: inserted at its place, its values
    // written, made current. False, nothing changed in the list or the store,
    // for a refused name (isValidName), a name equal to a player's in the
    // name order, a store that is not open, or a failed write.
    bool addUser(UserInfo* user);
    // addUser of a new player of that name without further values.
    bool addUser(const std::string& name);
    // Deletes the player's key and takes the player out. False for an index
    // out of range or a failed deletion (nothing changes).
    bool removeUser(int index);
    // Makes the player at the index current and names it in "activeUser";
    // an index out of range changes nothing.
    void setCurrentUser(int index);
    // The first player whose name equals the given one ignoring ASCII case;
    // -1 when none.
    int findUser(const std::string& name) const;

    int getUserCount() const { return static_cast<int>(users_.size()); }
    // The player at the index, or null out of range.
    UserInfo* getUser(int index) const;
    // -1 while the list is empty.
    int getCurrentIndex() const { return current_; }
    UserInfo* getCurrentUser() const { return getUser(current_); }

    // A player name: not empty, at most kMaxNameLength bytes, no control
    // characters.
    static bool isValidName(const std::string& name);
    // The name order: ASCII and Windows-1252 letters folded to lower case,
    // then bytes compared; 0 for names that count as the same player.
    static int compareNames(const std::string& a, const std::string& b);

private:
    UserListStore() = default;

    // The place of a new name in the list, or -1 when the name is taken.
    int insertionIndex(const std::string& name) const;
    void changeCurrent(int index);
    bool removeUserKey(const std::string& keyName);

    RefPtr<engine::PersistKey> usersKey_;
    std::vector<RefPtr<UserInfo>> users_;
    int current_ = -1;
};
