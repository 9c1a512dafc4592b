#include "source/game/users/VornhelmUserData.h"

#include "engine/Engine.h"
#include "engine/PersistTransaction.h"
#include "engine/StringUtil.h"
#include "source/data/RestorePersisted.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr const char* kSeenTooltips = "seentooltips";
constexpr const char* kShowTooltips = "showtooltips";
constexpr const char* kHeroModeUnlocked = "heromodeunlocked";
constexpr const char* kBonusThingyLifetime = "bonusthingybonuslifetime";
constexpr const char* kUserTime = "userTime";
constexpr const char* kUserTurns = "userTurns";

// A stored number: the text read as a decimal number, the default when the
// value is missing or empty.
double readNumber(engine::PersistKey* key, const char* name, double def)
{
    const std::string text = key->getString(name, std::string());
    return text.empty() ? def : std::atof(text.c_str());
}

// The shortest decimal text that reads back as the same double ("%g"
// would keep six digits only, so long play times would lose seconds).
std::string numberText(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

int turnsOf(double stored)
{
    if (!(stored > 0.0))
        return 0;
    if (stored >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(stored);
}

} // namespace

VornhelmUserData::VornhelmUserData(engine::PersistKey* key, VornhelmUserDataFactory* factory)
    : VornhelmPersistedClassInstance<VornhelmUserDataFactory>(key, factory)
{
}

VornhelmUserData::~VornhelmUserData() = default;

RefPtr<VornhelmUserData> VornhelmUserData::restore()
{
    return restorePersistedRefAs<VornhelmUserData>(kInstanceId, VornhelmUserDataFactory::kDefaultName);
}

void VornhelmUserData::load()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return;
    seenTooltips_.clear();
    key->getStringSet(kSeenTooltips, seenTooltips_);
    showTooltips_ = key->getInt(kShowTooltips, 1) != 0;
    heroModeUnlocked_ = key->getInt(kHeroModeUnlocked, 0) != 0;
    bonusThingyLifetime_ = key->getFloat(kBonusThingyLifetime, 0.0f);
    userTime_ = readNumber(key, kUserTime, 0.0);
    if (!std::isfinite(userTime_) || userTime_ < 0.0)
        userTime_ = 0.0;
    userTurns_ = turnsOf(readNumber(key, kUserTurns, 0.0));
}

bool VornhelmUserData::save()
{
    engine::PersistKey* key = getPersistKey();
    if (!key)
        return false;
    // The values and their seal land together: a kill between them would
    // leave a key that fails its check, and the player's data would go.
    engine::PersistTransaction transaction(key);
    bool ok = true;
    ok = key->setStringSet(kSeenTooltips, seenTooltips_) && ok;
    ok = key->setInt(kShowTooltips, showTooltips_ ? 1 : 0) && ok;
    ok = key->setInt(kHeroModeUnlocked, heroModeUnlocked_ ? 1 : 0) && ok;
    ok = key->setFloat(kBonusThingyLifetime, bonusThingyLifetime_) && ok;
    ok = key->setString(kUserTime, numberText(userTime_)) && ok;
    ok = key->setString(kUserTurns, std::to_string(userTurns_)) && ok;
    key->seal();
    ok = transaction.commit() && ok;
    if (!ok)
        engine::getEngine()->debugPrint("USER DATA: COULD NOT SAVE EVERY VALUE OF \"%s\"\n", key->getName().c_str());
    return ok;
}

bool VornhelmUserData::shouldShowTooltip(const std::string& key) const
{
    return showTooltips_ && seenTooltips_.count(toLowerCopy(key)) == 0;
}

void VornhelmUserData::addSeenTooltip(const std::string& key)
{
    // A comma would split the key in the stored list.
    const std::string lower = toLowerCopy(key);
    if (!lower.empty() && lower.find(',') == std::string::npos)
        seenTooltips_.insert(lower);
}

bool VornhelmUserData::clearSeenTooltips()
{
    seenTooltips_.clear();
    return save();
}
