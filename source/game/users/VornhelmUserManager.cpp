/*
 * Builds the select, delete-confirm and name-entry screens once, sends every screen action to
 * onAction, and turns user-list changes into the userChanged, userDeleting and done signals. Pops
 * and pushes that arise while an action or the queue is being handled are held in pendingPop_ and
 * pendingPush_ and carried out on the next update; the other screen changes go to the application
 * at once. lastAnnounced_ holds the name last emitted, so that update fires userChanged once per
 * change. init must run first: before it, onAction ignores every action.
 */
#include "source/game/users/VornhelmUserManager.h"

#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/ListBox.h"
#include "engine/StringUtil.h"
#include "source/game/IVornhelmApp.h"
#include "ui/EditBox.h"
#include "ui/FadeTransition.h"
#include "ui/TextItem.h"
#include "ui/UserListStore.h"

namespace {

// Set by init. The destructor clears it only while it still points at the manager being destroyed,
// so destroying an older manager leaves a newer one active.
VornhelmUserManager* activeManager = nullptr;

UserListStore& store()
{
    return UserListStore::instance();
}

} // namespace

VornhelmUserManager::VornhelmUserManager() = default;

VornhelmUserManager::~VornhelmUserManager()
{
    if (activeManager == this)
        activeManager = nullptr;
}

VornhelmUserManager* VornhelmUserManager::getActive()
{
    return activeManager;
}

template <class TScreen>
RefPtr<TScreen> VornhelmUserManager::makeScreen(const std::string& layout)
{
    IVornhelmApp* app = getVornhelmApp();
    RefPtr<TScreen> screen(new TScreen);
    // Without an application the layout loads with no theme.
    screen->loadLayout(layout, app ? app->getTheme() : nullptr);
    RefPtr<Transition> fade(new FadeTransition(kFadeSeconds));
    screen->setTransitions(fade.get(), fade.get());
    // All three screens feed the one onAction, so an action name means the same on each.
    screen->actionSignal.connect(this, &VornhelmUserManager::onAction);
    return screen;
}

void VornhelmUserManager::init(const std::string& selectLayout, const std::string& deleteLayout,
                               const std::string& entryLayout)
{
    activeManager = this;
    IVornhelmApp* app = getVornhelmApp();
    // A failed open is only logged; the screens are still built.
    if (app && !store().open(app->getCompanyName(), app->getProductName()))
        engine::getEngine()->debugPrint("USER MANAGER: THE USER LIST COULD NOT BE OPENED\n");

    selectScreen_ = makeScreen<GenericUserSelectScreen>(selectLayout);
    selectScreen_->setup();
    selectScreen_->setInteractive(false);
    selectScreen_->getListBox()->activated.connect(this, &VornhelmUserManager::onListActivated);

    deleteScreen_ = makeScreen<GenericScreen>(deleteLayout);
    // The layout's text is kept once as the template, because each delete request overwrites the
    // item with the formatted name.
    confirmText_ = RefPtr<TextItem>(deleteScreen_->findTextItem(kConfirmString));
    if (confirmText_)
        confirmTemplate_ = confirmText_->getString();
    deleteScreen_->setInteractive(false);

    entryScreen_ = makeScreen<GenericScreen>(entryLayout);
    entryScreen_->setInteractive(false);

    auto* item = static_cast<engine::Container*>(getSceneItem());
    item->addChild(selectScreen_.get());
    item->addChild(deleteScreen_.get());
    item->addChild(entryScreen_.get());
}

void VornhelmUserManager::update()
{
    IVornhelmApp* app = getVornhelmApp();
    // Each pending screen is cleared before the call, so a screen queued again during the call is
    // kept for the next update.
    if (pendingPop_) {
        RefPtr<GenericScreen> screen = pendingPop_;
        pendingPop_.reset();
        if (app)
            app->requestPopScreen(screen.get());
    }
    if (pendingPush_) {
        RefPtr<GenericScreen> screen = pendingPush_;
        pendingPush_.reset();
        if (app)
            app->pushScreen(screen.get(), true, false, true);
    }
    if (!selectScreen_)
        return;
    // Polling catches changes made by the list itself. Example: lastAnnounced_ is "ann" and the
    // list shows "bob", so selectCurrent runs and userChanged("bob") fires once, then nothing more
    // until the name changes.
    const std::string name = selectScreen_->getSelectedUserName();
    if (!name.empty() && name != lastAnnounced_) {
        selectScreen_->selectCurrent();
        lastAnnounced_ = name;
        userChanged.emit(name);
    }
}

void VornhelmUserManager::checkNoUsers()
{
    // The entry screen is queued rather than pushed, because this runs while an action is handled.
    if (!selectScreen_ || !selectScreen_->getSelectedUserName().empty())
        return;
    selectScreen_->setInteractive(false);
    setEntryInput(true);
    pendingPush_ = entryScreen_;
}

EditBox* VornhelmUserManager::nameEntry() const
{
    // dynamic_cast gives null for a missing component or one that is no edit box, so callers skip
    // it.
    return entryScreen_ ? dynamic_cast<EditBox*>(entryScreen_->findComponent(kNameEntry)) : nullptr;
}

void VornhelmUserManager::setEntryInput(bool on)
{
    if (EditBox* box = nameEntry())
        box->setInteractive(on);
}

void VornhelmUserManager::selectStoreCurrent()
{
    if (engine::ListBox* list = selectScreen_->getListBox())
        list->setSelectedIndex(store().getCurrentIndex());
    selectScreen_->refreshButtons();
}

void VornhelmUserManager::onListActivated(int)
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->playSound("menuclick", 1.0f, 1.0f);
    onAction("userSelectDone");
}

void VornhelmUserManager::entryDone()
{
    EditBox* box = nameEntry();
    std::string name;
    if (box)
        trimCopy(box->getString(), name);
    // An existing name selects that player instead of adding a duplicate; userChanged then comes
    // from the next update, once the list shows the selection.
    const int existing = store().findUser(name);
    if (existing >= 0) {
        // Choosing a player by name: the entry stays open.
        store().setCurrentUser(existing);
        selectStoreCurrent();
        return;
    }
    // A refused name (empty, too long, control characters) or a store that
    // could not take the player: nothing is announced and the entry stays
    // open for another try.
    if (!UserListStore::isValidName(name) || !store().addUser(name)) {
        engine::getEngine()->debugPrint("USER MANAGER: NO PLAYER MADE OF THE NAME \"%s\"\n", name.c_str());
        return;
    }
    // Set before emitting, so the next update's poll does not announce the same player twice.
    lastAnnounced_ = name;
    userChanged.emit(name);
    selectStoreCurrent();
    if (box) {
        box->setString("");
        box->setInteractive(false);
    }
    entryScreen_->setInteractive(false);
    pendingPop_ = entryScreen_;
}

void VornhelmUserManager::onAction(const std::string& action)
{
    // Nothing to act on before init.
    if (!selectScreen_)
        return;
    IVornhelmApp* app = getVornhelmApp();
    if (action == "userEntryDone") {
        entryDone();
    } else if (action == "userEntryCancel") {
        // With no players the entry stays open.
        if (store().getUserCount() > 0) {
            entryScreen_->setInteractive(false);
            pendingPop_ = entryScreen_;
        }
    } else if (action == "userSelectNew") {
        // Unlike the queued screens, this push happens at once.
        if (!selectScreen_->isFull()) {
            setEntryInput(true);
            if (app)
                app->pushScreen(entryScreen_.get(), true, true, true);
        }
    } else if (action == "userSelectDelete") {
        const std::string name = selectScreen_->getSelectedUserName();
        if (name.empty())
            return;
        if (confirmText_)
            confirmText_->setString(formatConfirmation(confirmTemplate_, name));
        if (app)
            app->pushScreen(deleteScreen_.get(), true, false, true);
    } else if (action == "deleteUserYes") {
        if (app)
            app->requestPopScreen(deleteScreen_.get());
        const std::string name = selectScreen_->getSelectedUserName();
        if (!name.empty()) {
            // Fired before the list removes the player, so listeners still find the name selected;
            // clearing lastAnnounced_ lets update announce the same name again if it is made anew.
            userDeleting.emit(name);
            if (UserListStore::compareNames(name, lastAnnounced_) == 0)
                lastAnnounced_.clear();
        }
        selectScreen_->deleteSelected();
        checkNoUsers();
    } else if (action == "deleteUserNo") {
        if (app)
            app->requestPopScreen(deleteScreen_.get());
    } else if (action == "userSelectCancel") {
        done.emit();
    } else if (action == "userSelectDone") {
        selectScreen_->selectCurrent();
        done.emit();
    }
}

// Example: "Delete %s? 100%% sure, %s" with "Bo" gives "Delete Bo? 100% sure, %s".
std::string VornhelmUserManager::formatConfirmation(const std::string& text, const std::string& name)
{
    std::string out;
    bool nameUsed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone "%" at the end fails the i + 1 check and is copied as it is.
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (text[i + 1] == 's' && !nameUsed) {
                out += name;
                nameUsed = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string getCurrentUserName()
{
    // The name comes from the store alone, yet both the application and a live manager are needed.
    if (!getVornhelmApp() || !VornhelmUserManager::getActive())
        return std::string();
    const UserInfo* user = store().getCurrentUser();
    return user ? user->getName() : std::string();
}
