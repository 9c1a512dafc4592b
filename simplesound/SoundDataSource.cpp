/*
 * Keeps a source's readers as a list, so a handle added twice counts twice; removeUser drops every
 * copy, and deleteIfUnused frees the source only on an empty list.
 */
#include "simplesound/SoundDataSource.h"

#include <algorithm>

namespace simplesounddx {

int32_t SoundDataSource::addUser(simplesound::SoundHandle* handle)
{
    users_.push_back(handle);
    return int32_t(users_.size());
}

int32_t SoundDataSource::removeUser(simplesound::SoundHandle* handle)
{
    users_.erase(std::remove(users_.begin(), users_.end(), handle), users_.end());
    return int32_t(users_.size());
}

int32_t SoundDataSource::getUserCount()
{
    return int32_t(users_.size());
}

bool SoundDataSource::deleteIfUnused()
{
    if (!users_.empty())
        return false;
    delete this;
    return true;
}

} // namespace simplesounddx
