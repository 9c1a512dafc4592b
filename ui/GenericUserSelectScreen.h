// The screen on which the player picks, makes or deletes a player: the
// layout's list box "userList" shows the players of a UserListStore, and its
// buttons "new", "delete" and "select" are dimmed and take no input while
// they cannot act (the list full, or nobody in it). The owner (the user
// manager) handles the actions the buttons fire.
#pragma once

#include "engine/ListBox.h"
#include "ui/GenericScreen.h"

#include <string>

class UserListStore;

class GenericUserSelectScreen : public GenericScreen {
public:
    static constexpr const char* kListName = "userList";

    GenericUserSelectScreen() = default;
    // Loads the layout file with the theme.
    GenericUserSelectScreen(const std::string& path, Theme* theme);
    ~GenericUserSelectScreen() override = default;

    std::string getClassName() const override;
    // The screen's own switch; turned on, the list selects the current player
    // again and the buttons follow the list.
    void setInteractive(bool on) override;

    // Binds the list box to the store (the process's one by default), selects
    // the current player and sets the buttons. Fatal when the layout has no
    // list box "userList".
    virtual void setup(UserListStore* store = nullptr);
    // The player of the selected row becomes current.
    virtual void selectCurrent();
    // Deletes the player of the selected row, then selects the store's new
    // current player and sets the buttons.
    virtual void deleteSelected();
    // The list holds as many players as its rows can show.
    virtual bool isFull() const;
    // The list box's height over its row height (a font below 1 pixel counts
    // as 1), truncated; 0 before setup.
    virtual int getMaxUsers() const;
    // Connected to the screen's own action signal; nothing here.
    virtual void onAction(const std::string& action);
    // "new" while the list is not full, "delete" and "select" while it holds
    // someone: on with their own look, else dimmed without input.
    virtual void refreshButtons();

    // The name of the player of the selected row, or "" for a row out of range.
    std::string getSelectedUserName() const;
    engine::ListBox* getListBox() const { return listBox_; }

private:
    void selectCurrentRow();
    void enableButton(const char* name, bool enabled);

    engine::ListBox* listBox_ = nullptr;  // a child of the layout
    UserListStore* store_ = nullptr;
};
