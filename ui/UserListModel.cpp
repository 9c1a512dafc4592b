/*
 * Rows come straight from the store on each call, and the store's changed signal is passed on as
 * the model's own.
 */
#include "ui/UserListModel.h"

#include "ui/UserListStore.h"

UserListModel::UserListModel(UserListStore& store) : store_(store)
{
    store_.connect(this, &UserListModel::onStoreChanged);
}

int UserListModel::getCount()
{
    return store_.getUserCount();
}

void UserListModel::getItemText(std::string& out, int index)
{
    const UserInfo* user = store_.getUser(index);
    out = user ? user->getName() : kOutOfRangeText;
}
