/*
 * Keeps the current player's name, store key and restored data, and publishes the key as the
 * player persist root, from which the restore reads. change validates the name, opens the new key,
 * saves and drops the old data, then switches the name, key and root before restoring. forget and
 * the destructor clear the root only while it still points at this object's key.
 */
#include "source/game/users/CurrentPlayer.h"

#include "engine/Engine.h"
#include "engine/PersistKeyName.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmAppClass.h"
#include "ui/UserListStore.h"

CurrentPlayer::CurrentPlayer(const std::string& vendorName, const std::string& gameKey)
{
    if (VornhelmAppClass::isSafeStoreName(vendorName) && VornhelmAppClass::isSafeStoreName(gameKey))
        usersPath_ = vendorName + "\\" + gameKey + "\\users\\";
}

CurrentPlayer::~CurrentPlayer()
{
    if (key_ && PersistRootMap::instance().find(kPersistRootPlayer) == key_.get())
        setPersistRoot(kPersistRootPlayer, nullptr);
}

bool CurrentPlayer::change(const std::string& name)
{
    engine::Engine* engine = engine::getEngine();
    if (usersPath_.empty() || !UserListStore::isValidName(name)) {
        engine->debugPrint("PLAYER: \"%s\" CANNOT NAME A PLAYER'S KEY\n", name.c_str());
        return false;
    }
    // The player's key lies under the users path, with its name encoded by PersistKeyName.
    RefPtr<engine::PersistKey> key(engine->openRootKey(1, usersPath_ + PersistKeyName::encode(name)));
    if (!key) {
        engine->debugPrint("PLAYER: COULD NOT OPEN THE KEY OF \"%s\"\n", name.c_str());
        return false;
    }
    // The old data is saved before the root moves, so it writes under the old player's key.
    if (data_)
        data_->save();
    data_.reset();
    name_ = name;
    key_ = key;
    setPersistRoot(kPersistRootPlayer, key_.get());
    // restore reads from the root set just above, so the root must change first.
    data_ = VornhelmUserData::restore();
    return data_.get() != nullptr;
}

void CurrentPlayer::forget(const std::string& name)
{
    // Only the current player, matched by compareNames, is forgotten; any other name leaves
    // everything as it is.
    if (!key_ || UserListStore::compareNames(name, name_) != 0)
        return;
    data_.reset();
    if (PersistRootMap::instance().find(kPersistRootPlayer) == key_.get())
        setPersistRoot(kPersistRootPlayer, nullptr);
    key_.reset();
    name_.clear();
}

bool CurrentPlayer::save()
{
    return data_ && data_->save();
}
