/*
 * Resolves a look's per-side names into themed images or particle systems, and tests compatibility
 * by looking up the compatiblewith names on each call.
 */
#include "source/data/PathImageClass.h"

#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/DataAccess.h"

namespace {

const std::string* nameAt(const std::map<int, std::string>& names, int side)
{
    auto it = names.find(side);
    // An empty name counts as absent, so a side stored with an empty fx gives no effect.
    return it == names.end() || it->second.empty() ? nullptr : &it->second;
}

ThemedImage* createImage(const std::map<int, std::string>& names, int side)
{
    const std::string* name = nameAt(names, side);
    return name ? new ThemedImage(*name) : nullptr;
}

} // namespace

ParticleSystem* PathImageClass::getEndpointFx(int side) const
{
    const std::string* name = nameAt(endpointFx, side);
    if (!name)
        return nullptr;
    Theme* theme = getCurrentTheme();
    // Without a current theme there is no effect, even for a side that names one.
    return theme ? theme->getParticleSystem(*name) : nullptr;
}

ThemedImage* PathImageClass::createEndpointImage(int side) const
{
    return createImage(endpointImages, side);
}

ThemedImage* PathImageClass::createConnectionImage(int side) const
{
    return createImage(connectionImages, side);
}

bool PathImageClass::isCompatibleWith(const PathImageClass* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Both directions are checked: if A lists B and B lists nothing, A and B are still compatible
    // whichever side asks.
    const bool listsOther = lists(other);
    const bool listedByOther = other->lists(this);
    return listsOther || listedByOther;
}

bool PathImageClass::lists(const PathImageClass* other) const
{
    bool found = false;
    for (const std::string& name : compatibleWith) {
        if (findDataItemAs<PathImageClass>(name) == other)
            found = true;
    }
    return found;
}
