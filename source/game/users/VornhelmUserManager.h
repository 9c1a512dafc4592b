// The three player screens (choose a player, enter a new name, confirm a
// deletion) and what their actions do to the user list: it tells the
// application when another player becomes current (userChanged), when a
// player is about to be deleted (userDeleting, so that the player's data are
// dropped unsaved) and when the player is done with the screens (done).
// Screens are pushed and popped through the application's interface.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/sigslot.h"
#include "source/tools/SceneObjectMixin.h"
#include "ui/GenericScreen.h"
#include "ui/GenericUserSelectScreen.h"

#include <string>

class EditBox;
class TextItem;

class VornhelmUserManager : public engine::Object, public sigslot::HasSlots, public SceneObjectMixin {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr const char* kNameEntry = "nameEntry";
    static constexpr const char* kConfirmString = "confirmString";

    VornhelmUserManager();
    ~VornhelmUserManager() override;

    // The user manager of the running game (the last one initialised and not
    // yet destroyed), or null.
    static VornhelmUserManager* getActive();

    // Opens the user list under the application's company and product names,
    // then builds the select, delete and entry screens from their layouts
    // with the application's theme, fades of kFadeSeconds, input off.
    void init(const std::string& selectLayout, const std::string& deleteLayout, const std::string& entryLayout);
    // Pops a pending screen, pushes a pending one, then announces a new
    // selection of the list.
    void update();
    // With nobody to select, the name entry opens at the next update.
    void checkNoUsers();
    // The actions of all three screens.
    void onAction(const std::string& action);

    // The confirmation text: the first "%s" of the template becomes the name
    // as plain text and "%%" a "%"; every other character, "%" sequences
    // included, is kept as it is.
    static std::string formatConfirmation(const std::string& text, const std::string& name);

    GenericUserSelectScreen* getSelectScreen() const { return selectScreen_.get(); }
    GenericScreen* getEntryScreen() const { return entryScreen_.get(); }
    GenericScreen* getDeleteScreen() const { return deleteScreen_.get(); }
    const std::string& getLastAnnouncedName() const { return lastAnnounced_; }

    sigslot::signal1<const std::string&> userChanged;
    sigslot::signal1<const std::string&> userDeleting;
    sigslot::signal0 done;

private:
    void onListActivated(int row);
    void entryDone();
    void selectStoreCurrent();
    void setEntryInput(bool on);
    EditBox* nameEntry() const;
    template <class TScreen>
    RefPtr<TScreen> makeScreen(const std::string& layout);

    RefPtr<GenericUserSelectScreen> selectScreen_;
    RefPtr<GenericScreen> deleteScreen_;
    RefPtr<GenericScreen> entryScreen_;
    RefPtr<TextItem> confirmText_;
    std::string confirmTemplate_;
    RefPtr<GenericScreen> pendingPop_;
    RefPtr<GenericScreen> pendingPush_;
    std::string lastAnnounced_;
};

// The current player's name from the user list; empty without an
// application, without a user manager or without a current player.
std::string getCurrentUserName();
