// What a running game is doing, as its state lines tell it, in the phases an
// interruption run kills the game in: a level in play (a hero level in a hero
// game), a bonus round, a building going up after a level, the journal, the
// walk on the map, a change from one chapter to the next, and a save (which
// the save reports mark, not the state lines). Everything else (the title,
// the game's start, the moments between levels) is Other.
#pragma once

#include <optional>
#include <string>

namespace player {

class RunPhase {
public:
    enum class Kind { Other, LevelInPlay, Save, ChapterChange, MapWalk, Building, Journal, BonusRound, HeroLevel };
    static constexpr Kind kKilled[] = {Kind::LevelInPlay, Kind::Save,    Kind::ChapterChange, Kind::MapWalk,
                                       Kind::Building,    Kind::Journal, Kind::BonusRound,    Kind::HeroLevel};

    // One state line's machine and state ("chapter ch1", "LevelBuilding"), in
    // the order the game logged them.
    void onState(const std::string& machine, const std::string& state);
    Kind now() const;

    static const char* name(Kind kind);
    static std::optional<Kind> fromName(const std::string& name);

private:
    bool inGame_ = false;
    bool heroGame_ = false;
    bool journalShown_ = false;
    bool mapShown_ = false;
    bool building_ = false;
    bool betweenChapters_ = false;
    bool levelActive_ = false;
    bool bonusActive_ = false;
};

} // namespace player
