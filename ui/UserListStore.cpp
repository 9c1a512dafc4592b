/*
 * Keeps the sorted player list in memory and mirrors each change into the key opened by open. open
 * fills the list from the child keys, skipping undecodable, refused or duplicate names. addUser
 * and removeUser change the store first and the list only after that succeeds, and changeCurrent
 * rewrites the active-user value whenever the current index is set. compareNames orders users_,
 * and each insert at insertionIndex relies on that order.
 */
#include "ui/UserListStore.h"

#include "engine/Engine.h"
#include "engine/PersistKeyName.h"
#include "engine/PersistTransaction.h"

#include <algorithm>

namespace {

// Lower case of an ASCII or Windows-1252 letter; other bytes stay.
unsigned char foldLetter(unsigned char c)
{
    // ASCII upper case sits 32 below lower case: 'A' (65) becomes 'a' (97).
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A; // S with caron
    case 0x8C: return 0x9C; // OE
    case 0x8E: return 0x9E; // Z with caron
    case 0x9F: return 0xFF; // Y with diaeresis
    default: return c;
    }
}

// Folds only ASCII letters, so findUser matches a subset of the names compareNames counts as
// equal.
unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

RefPtr<engine::PersistKey> openChild(engine::PersistKey* parent, const std::string& name)
{
    return RefPtr<engine::PersistKey>(engine::getEngine()->openChildKey(parent, name));
}

} // namespace

UserListStore& UserListStore::instance()
{
    static UserListStore store;
    return store;
}

bool UserListStore::isValidName(const std::string& name)
{
    // Length counts bytes, so a 64-byte name passes and a 65-byte one fails.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

int UserListStore::compareNames(const std::string& a, const std::string& b)
{
    // Example: "abc" against "ABCD" folds equal over the 3 common bytes, so the shorter sorts
    // first and the result is -1.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = foldLetter(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldLetter(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool UserListStore::open(const std::string& company, const std::string& product)
{
    // Closing first means each early return below leaves an empty list and no key.
    close();
    if (!PersistKeyName::isSafeStoreName(company) || !PersistKeyName::isSafeStoreName(product)) {
        engine::getEngine()->debugPrint("USER LIST: \"%s\" AND \"%s\" CANNOT NAME THE STORE KEY\n", company.c_str(),
                                        product.c_str());
        return false;
    }
    usersKey_ = RefPtr<engine::PersistKey>(engine::getEngine()->openRootKey(1, company + "\\" + product + "\\users"));
    if (!usersKey_)
        return false;

    std::vector<std::string> keyNames;
    if (!usersKey_->getChildNames(keyNames))
        return false;
    for (const std::string& keyName : keyNames) {
        std::string name;
        if (!PersistKeyName::decode(keyName, name) || !isValidName(name)) {
            engine::getEngine()->debugPrint("USER LIST: SKIPPED THE KEY \"%s\", WHICH NAMES NO PLAYER\n",
                                            PersistKeyName::encode(keyName).c_str());
            continue;
        }
        // Keys arrive in any order; inserting at this index keeps users_ sorted, and -1 means a
        // name equal in the name order to one already loaded, such as "Ann" after "ann".
        const int place = insertionIndex(name);
        if (place < 0) {
            engine::getEngine()->debugPrint("USER LIST: SKIPPED \"%s\", A SECOND KEY OF A PLAYER\n", keyName.c_str());
            continue;
        }
        RefPtr<UserInfo> user(new UserInfo(name));
        RefPtr<engine::PersistKey> userKey = openChild(usersKey_.get(), keyName);
        if (!userKey || !user->load(userKey.get())) {
            engine::getEngine()->debugPrint("USER LIST: COULD NOT READ THE PLAYER \"%s\"\n", keyName.c_str());
            continue;
        }
        users_.insert(users_.begin() + place, user);
    }

    // The active-user name is matched ignoring ASCII case; a missing or unknown name falls back to
    // the first player, and an empty list leaves -1.
    const int active = findUser(usersKey_->getString(kActiveUserValue, ""));
    current_ = active >= 0 ? active : (users_.empty() ? -1 : 0);
    return true;
}

void UserListStore::close()
{
    usersKey_.reset();
    users_.clear();
    current_ = -1;
}

UserInfo* UserListStore::getUser(int index) const
{
    if (index < 0 || index >= getUserCount())
        return nullptr;
    return users_[static_cast<std::size_t>(index)].get();
}

int UserListStore::insertionIndex(const std::string& name) const
{
    const auto place = std::lower_bound(users_.begin(), users_.end(), name, [](const RefPtr<UserInfo>& user,
                                                                               const std::string& n) {
        return compareNames(user->getName(), n) < 0;
    });
    // Example: with "ann" and "Bob" held, "bob" lands at index 1, where "Bob" compares equal, so
    // the result is -1.
    if (place != users_.end() && compareNames((*place)->getName(), name) == 0)
        return -1;
    return static_cast<int>(place - users_.begin());
}

int UserListStore::findUser(const std::string& name) const
{
    for (std::size_t i = 0; i < users_.size(); ++i) {
        const std::string& other = users_[i]->getName();
        if (other.size() == name.size() &&
            std::equal(other.begin(), other.end(), name.begin(), [](char x, char y) {
                return asciiLower(static_cast<unsigned char>(x)) == asciiLower(static_cast<unsigned char>(y));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

bool UserListStore::removeUserKey(const std::string& keyName)
{
    return usersKey_->deleteChild(keyName, true);
}

bool UserListStore::addUser(UserInfo* user)
{
    // A refused user that nobody else holds goes with this reference.
    RefPtr<UserInfo> held(user);
    if (!user || !usersKey_ || !isValidName(user->getName()))
        return false;
    // Checked before any write, so a taken name never touches the store.
    const int place = insertionIndex(user->getName());
    if (place < 0)
        return false;

    // The player's key and values land together: a failed write leaves no
    // partial key behind.
    const std::string keyName = PersistKeyName::encode(user->getName());
    bool written = false;
    {
        engine::PersistTransaction transaction(usersKey_.get());
        // Any existing key of the encoded name is deleted first, so older values under it do not
        // survive; a failed deletion leaves written false.
        if (transaction.started() && removeUserKey(keyName)) {
            RefPtr<engine::PersistKey> userKey = openChild(usersKey_.get(), keyName);
            if (userKey) {
                // Beginning a transaction on the player's key makes the key,
                // so that a player without values is stored too.
                engine::PersistTransaction userWrites(userKey.get());
                written = userWrites.started() && user->save(userKey.get()) && userWrites.commit();
            }
        }
        // The outer transaction is committed only when the inner writes and commit all succeeded.
        written = written && transaction.commit();
    }
    if (!written) {
        // Stores without transactions: take the partial key away by hand.
        RefPtr<engine::PersistKey> partial = openChild(usersKey_.get(), keyName);
        if (partial && partial->exists())
            removeUserKey(keyName);
        engine::getEngine()->debugPrint("USER LIST: COULD NOT STORE THE PLAYER \"%s\"\n", keyName.c_str());
        return false;
    }

    users_.insert(users_.begin() + place, held);
    changeCurrent(place);
    emit();
    return true;
}

bool UserListStore::addUser(const std::string& name)
{
    return addUser(new UserInfo(name));
}

bool UserListStore::removeUser(int index)
{
    if (!usersKey_ || index < 0 || index >= getUserCount())
        return false;
    // The key is found by encoding the name again, the same way addUser named it.
    if (!removeUserKey(PersistKeyName::encode(users_[static_cast<std::size_t>(index)]->getName())))
        return false;
    users_.erase(users_.begin() + index);

    // Example: current 2 and index 0 removed: the player at 2 moved to 1, so current becomes 1.
    // Removing the last player while it was current moves current to the new last one.
    if (users_.empty()) {
        current_ = -1;
        // With no players left, the active-user value is deleted rather than left naming a removed
        // player.
        usersKey_->deleteValue(kActiveUserValue);
    } else if (index < current_) {
        changeCurrent(current_ - 1);
    } else if (current_ >= getUserCount()) {
        changeCurrent(getUserCount() - 1);
    } else if (index == current_) {
        // Another player now holds the removed one's place.
        changeCurrent(current_);
    }
    emit();
    return true;
}

void UserListStore::changeCurrent(int index)
{
    current_ = index;
    // The index is read here without a check; callers pass one within users_.
    if (usersKey_)
        usersKey_->setString(kActiveUserValue, users_[static_cast<std::size_t>(index)]->getName());
}

void UserListStore::setCurrentUser(int index)
{
    if (index < 0 || index >= getUserCount())
        return;
    // The active-user value is rewritten even for the current index; only a real change emits.
    const bool changed = index != current_;
    changeCurrent(index);
    if (changed)
        emit();
}
