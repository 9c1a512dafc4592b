/*
 * Loads and saves a player's values against one store key. load replaces the held values with the
 * key's string values, and save writes each held value back.
 */
#include "ui/UserInfo.h"

#include "engine/PersistKey.h"

#include <vector>

bool UserInfo::load(engine::PersistKey* key)
{
    std::vector<std::string> names;
    if (!key || !key->getValueNames(names))
        return false;
    // This is cleared only after the value names were listed, so a key that cannot be listed
    // leaves the held values untouched.
    values_.clear();
    for (const std::string& valueName : names) {
        if (valueName.empty() || valueName[0] == '_')
            continue;
        const std::string text = key->getString(valueName, "");
        if (!text.empty())
            values_.set(valueName, text);
    }
    return true;
}

bool UserInfo::save(engine::PersistKey* key) const
{
    if (!key)
        return false;
    for (const auto& [valueName, text] : values_.entries())
        if (!key->setString(valueName, text))
            return false;
    return true;
}
