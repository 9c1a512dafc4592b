/*
 * Reads attributes only when the element writes them. An absent key leaves the field, list or set
 * as inherited, while a written value, even an empty one, replaces or extends it.
 */
#include "source/data/AttributeLists.h"

#include "engine/StringUtil.h"

bool readWrittenString(const engine::Params& attributes, const std::string& key, std::string& out)
{
    // A presence test rather than a sentinel default: no written value can
    // pass for a missing one.
    if (!attributes.has(key))
        return false;
    out = attributes.getString(key, "");
    return true;
}

int readStringListOverride(std::vector<std::string>& list, const engine::Params& attributes, const std::string& key)
{
    std::string value;
    if (!readWrittenString(attributes, key, value))
        return 0;
    // The list is cleared before splitting, so a written empty value leaves it empty.
    list.clear();
    return splitCommaList(value, list);
}

int readStringListOverride(std::set<std::string>& set, const engine::Params& attributes, const std::string& key,
                           bool clear, bool lowerCase)
{
    std::string value;
    if (!readWrittenString(attributes, key, value))
        return 0;
    // With clear unset, the written names join the inherited set instead of replacing it.
    if (clear)
        set.clear();
    return splitCommaList(value, set, lowerCase);
}
