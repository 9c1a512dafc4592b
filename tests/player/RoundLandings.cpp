/*
 * Follows the round's parabolic thingies from look to look: each that has left the live list since
 * the last look is handed to land, which counts it only if its flight had run its full duration.
 * Gems and embers are tallied apart, and count_ moves by one per landing, held within 0 to
 * kMostCounted.
 */
#include "tests/player/RoundLandings.h"

#include "resources/CoinFlip.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"

#include <algorithm>

namespace player {

void RoundLandings::reset()
{
    inTheAir_.clear();
    count_ = gems_ = embers_ = 0;
}

void RoundLandings::look(const BonusLevelThingySequence& round)
{
    const std::vector<RefPtr<BonusLevelThingy>>& live = round.getLiveThingies();
    // Checked before inTheAir_ is rebuilt, so a catch missing from live is landed once only: the
    // next look no longer holds it.
    for (const RefPtr<BonusLevelThingy>& caught : inTheAir_)
        if (std::find(live.begin(), live.end(), caught) == live.end())
            land(*caught);
    inTheAir_.clear();
    for (const RefPtr<BonusLevelThingy>& thingy : live)
        if (thingy->getDefinition() && thingy->getDefinition()->parabolic)
            inTheAir_.push_back(thingy);
}

void RoundLandings::land(const BonusLevelThingy& caught)
{
    // Gone before its flight reached the pot (its lifetime ran out): no
    // landing. Right above the pot a catch has no flight and lands at once.
    const CoinFlip* flight = caught.getFlight();
    if (flight && flight->getElapsed() < flight->getDuration())
        return;
    if (caught.getDefinition()->nasty) {
        ++embers_;
        count_ = std::max(count_ - 1, 0);
    } else {
        ++gems_;
        count_ = std::min(count_ + 1, kMostCounted);
    }
}

std::string RoundLandings::text() const
{
    return std::to_string(count_) + " catches landed (" + std::to_string(gems_) + (gems_ == 1 ? " gem, " : " gems, ") +
           std::to_string(embers_) + (embers_ == 1 ? " ember)" : " embers)");
}

} // namespace player
