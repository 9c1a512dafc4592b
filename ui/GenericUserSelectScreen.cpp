/*
 * Binds a layout's list box to a UserListStore and keeps the row selection and the three buttons
 * in step with the store. setup wires the model and the action signal; whenever input comes on or
 * a player is deleted, the row of the store's current player is selected again and the buttons are
 * refreshed. A row choice reaches the store only through selectCurrent.
 */
#include "ui/GenericUserSelectScreen.h"

#include "engine/FatalError.h"
#include "engine/RefPtr.h"
#include "ui/UserListModel.h"
#include "ui/UserListStore.h"

namespace {

// How a widget that cannot act is drawn.
constexpr int kColorModeNone = 0;
// Mode 2 with a colour of -0.2 on each channel draws a disabled button darker; mode 0 restores its
// own look.
constexpr int kColorModeAdd = 2;
constexpr float kDimming = -0.2f;

} // namespace

GenericUserSelectScreen::GenericUserSelectScreen(const std::string& path, Theme* theme) : GenericScreen(path, theme)
{
}

std::string GenericUserSelectScreen::getClassName() const
{
    return "GenericUserSelectScreen";
}

void GenericUserSelectScreen::setup(UserListStore* store)
{
    store_ = store ? store : &UserListStore::instance();
    listBox_ = dynamic_cast<engine::ListBox*>(findComponent(kListName));
    if (!listBox_)
        engine::fatalError("THE USER SELECT SCREEN \"%s\" HAS NO LIST BOX \"%s\"", getName().c_str(), kListName);
    listBox_->setModel(RefPtr<UserListModel>(new UserListModel(*store_)).get());
    // Disconnecting first keeps one connection when setup runs more than once.
    actionSignal.disconnect(this);
    actionSignal.connect(this, &GenericUserSelectScreen::onAction);
    selectCurrentRow();
    refreshButtons();
}

void GenericUserSelectScreen::setInteractive(bool on)
{
    GenericScreen::setInteractive(on);
    if (on && listBox_) {
        selectCurrentRow();
        refreshButtons();
    }
}

void GenericUserSelectScreen::selectCurrentRow()
{
    if (listBox_ && store_)
        listBox_->setSelectedIndex(store_->getCurrentIndex());
}

void GenericUserSelectScreen::selectCurrent()
{
    if (listBox_ && store_)
        store_->setCurrentUser(listBox_->getSelectedIndex());
}

void GenericUserSelectScreen::deleteSelected()
{
    if (!listBox_ || !store_)
        return;
    store_->removeUser(listBox_->getSelectedIndex());
    selectCurrentRow();
    refreshButtons();
}

int GenericUserSelectScreen::getMaxUsers() const
{
    if (!listBox_)
        return 0;
    // Height 200 and line height 24 give 8.33, truncated to 8 players.
    return static_cast<int>(listBox_->getHeight() / static_cast<float>(listBox_->getLineHeight()));
}

bool GenericUserSelectScreen::isFull() const
{
    return store_ && store_->getUserCount() >= getMaxUsers();
}

void GenericUserSelectScreen::onAction(const std::string&)
{
}

void GenericUserSelectScreen::refreshButtons()
{
    const bool anyone = store_ && store_->getUserCount() > 0;
    // The count is compared with the visible rows, so a store with more players than rows also
    // counts as full.
    enableButton("new", !isFull());
    enableButton("delete", anyone);
    enableButton("select", anyone);
}

void GenericUserSelectScreen::enableButton(const char* name, bool enabled)
{
    engine::Component* button = findComponent(name);
    if (!button)
        return;
    button->setInteractive(enabled);
    if (enabled) {
        button->setColorMode(kColorModeNone);
    } else {
        button->setColorMode(kColorModeAdd);
        button->setColor(kDimming, kDimming, kDimming);
    }
}

std::string GenericUserSelectScreen::getSelectedUserName() const
{
    // A null user, as with no list or no store, gives an empty name.
    const UserInfo* user = listBox_ && store_ ? store_->getUser(listBox_->getSelectedIndex()) : nullptr;
    return user ? user->getName() : std::string();
}
