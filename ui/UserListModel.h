// The rows of the user list box: one per player of a UserListStore, showing
// the player's name; it follows the store's changed signal.
#pragma once

#include "engine/ListModel.h"
#include "engine/sigslot.h"

class UserListStore;

class UserListModel : public engine::ListModel, public sigslot::HasSlots {
public:
    static constexpr const char* kOutOfRangeText = ">_<";

    explicit UserListModel(UserListStore& store);

    int getCount() override;
    // The player's name, or ">_<" for a row out of range.
    void getItemText(std::string& out, int index) override;

private:
    void onStoreChanged() { changed.emit(); }

    UserListStore& store_;
};
