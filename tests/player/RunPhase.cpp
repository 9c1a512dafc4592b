/*
 * Folds state lines into flags, each set or cleared only by the machine it belongs to; now then
 * reads them in a fixed priority, so a journal or map shown over a level wins over it. Leaving the
 * app's Play state clears every flag but heroGame_, which any gamemode machine's Play sets again.
 * name and fromName map a Kind to its kNames entry and back by index.
 */
#include "tests/player/RunPhase.h"

namespace player {

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind from position 0 can only match at the start, so "chapter ch1" with the prefix "chapter
    // " gives 0 and counts.
    return text.rfind(prefix, 0) == 0;
}

// Indexed by the Kind's value, so this order must follow the enum's: index 2 is "save",
// Kind::Save.
const char* const kNames[] = {"other",   "level-in-play", "save",        "chapter-change", "map-walk",
                              "building", "journal",       "bonus-round", "hero-level"};

} // namespace

void RunPhase::onState(const std::string& machine, const std::string& state)
{
    if (machine == "app") {
        inGame_ = state == "Play";
        if (!inGame_)
            journalShown_ = mapShown_ = building_ = betweenChapters_ = levelActive_ = bonusActive_ = false;
    } else if (startsWith(machine, "gamemode ")) {
        if (state == "Play")
            heroGame_ = machine == "gamemode hero";
    } else if (machine == "gamemgr") {
        // The outro of a chapter begins the change to the next one.
        if (state == "ChapterOutro")
            betweenChapters_ = true;
    } else if (startsWith(machine, "journal ")) {
        // Any journal state but these two counts as shown, so Opening and Reading both give
        // Journal.
        journalShown_ = state != "FadingOut" && state != "Transparent";
    } else if (machine == "map") {
        // Fading out, the map is done with: the next chapter loads behind it.
        mapShown_ = state != "FadingOut";
    } else if (startsWith(machine, "chapter ")) {
        building_ = state == "LevelBuilding";
        if (state == "PostChapter")
            betweenChapters_ = true;
        if (state == "LevelPlay")
            betweenChapters_ = false;
    } else if (startsWith(machine, "level ") || startsWith(machine, "bonuslevel ")) {
        // A level lives from its first state to its end; its fade-out
        // (SelfDestruct) is no longer play.
        const bool active = state != "Done" && state != "SelfDestruct";
        levelActive_ = active;
        bonusActive_ = active && startsWith(machine, "bonuslevel ");
    }
}

RunPhase::Kind RunPhase::now() const
{
    if (!inGame_)
        return Kind::Other;
    if (journalShown_)
        return Kind::Journal;
    if (mapShown_)
        return Kind::MapWalk;
    if (building_)
        return Kind::Building;
    if (bonusActive_)
        return Kind::BonusRound;
    if (levelActive_)
        return heroGame_ ? Kind::HeroLevel : Kind::LevelInPlay;
    if (betweenChapters_)
        return Kind::ChapterChange;
    return Kind::Other;
}

const char* RunPhase::name(Kind kind)
{
    return kNames[static_cast<int>(kind)];
}

std::optional<RunPhase::Kind> RunPhase::fromName(const std::string& name)
{
    for (int i = 0; i < static_cast<int>(sizeof kNames / sizeof kNames[0]); ++i)
        if (name == kNames[i])
            return static_cast<Kind>(i);
    return std::nullopt;
}

} // namespace player
