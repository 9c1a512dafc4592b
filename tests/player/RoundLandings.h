// A bonus round's count as the player sees the catches land, kept apart from
// the game's own: each catch the round flies into the pot (a clicked gem or
// ember) is followed from look to look until it leaves the round; one whose
// flight had reached the pot by then has landed. A gem's catch adds one, an
// ember's takes one away, and the count stays within the round's bounds
// (never below 0, at most 99), the landings taken in the order the round
// moves its thingies.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"

#include <string>
#include <vector>

class BonusLevelThingySequence;

namespace player {

class RoundLandings {
public:
    static constexpr int kMostCounted = 99;

    // A new round begins: nothing landed yet.
    void reset();
    // After each frame of the round: the catches that left the round since
    // the last look land or not, and those in the air now are followed.
    void look(const BonusLevelThingySequence& round);

    int count() const { return count_; }
    // "12 catches landed (13 gems, 1 ember)".
    std::string text() const;

private:
    void land(const BonusLevelThingy& caught);

    std::vector<RefPtr<BonusLevelThingy>> inTheAir_;  // at the last look, in the round's order
    int count_ = 0;
    int gems_ = 0;
    int embers_ = 0;
};

} // namespace player
