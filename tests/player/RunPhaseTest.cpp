// The phase a game is in by its state lines, as the story and a hero game
// log them: the kill phases of the interruption runs and what is none.
#include "tests/player/RunPhase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using player::RunPhase;

// One scenario: its lines go to a fresh RunPhase in order, and the phase after the last one is
// compared with expected; what names the case when it fails.
struct Case {
    const char* what;
    std::vector<std::string> lines;  // "<machine>: <state>", in the log's order
    RunPhase::Kind expected;
};

// A new story game up to its first chapter's data load; no level, map, journal or building flag is
// set yet, so now gives Other.
const std::vector<std::string> kStoryPlays = {"app: Play", "gamemode story: Play", "gamemgr: GameInit",
                                              "chapter ch1: Initial", "chapter ch1: LoadingChapterData"};

// Copies kStoryPlays and appends more, so every scenario below starts from the same game start.
std::vector<std::string> storyThen(std::vector<std::string> more)
{
    std::vector<std::string> lines = kStoryPlays;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(RunPhase, TheStateLinesTellThePhaseOfTheGame)
{
    using Kind = RunPhase::Kind;
    // Each case turns on the last line that set or cleared a flag: in "the building after a won
    // level" SelfDestruct clears the level but building_ stays true, so Building wins; in "the
    // next chapter loads behind the map" map FadingOut clears mapShown_ while the earlier
    // ChapterOutro left betweenChapters_ set, giving ChapterChange.
    const Case cases[] = {
        {"the title", {"app: Loading", "app: Title"}, Kind::Other},
        {"a new game's first chapter loads", kStoryPlays, Kind::Other},
        {"its journal opens", storyThen({"journal config/screens/journal.xml: Opening"}), Kind::Journal},
        {"the journal gone, the chapter's intro",
         storyThen({"journal config/screens/journal.xml: Opening", "journal config/screens/journal.xml: Transparent",
                    "gamemgr: Play", "chapter ch1: PreChapter"}),
         Kind::Other},
        {"a level from its first state", storyThen({"chapter ch1: LevelPlay", "level l1a: Init"}), Kind::LevelInPlay},
        {"a level counting its money",
         storyThen({"chapter ch1: LevelPlay", "level l1a: Play", "level l1a: CountMoney"}), Kind::LevelInPlay},
        {"the building after a won level",
         storyThen({"chapter ch1: LevelPlay", "level l1a: Done", "chapter ch1: LevelBuilding",
                    "level l1a: SelfDestruct"}),
         Kind::Building},
        {"between two levels",
         storyThen({"level l1a: Done", "chapter ch1: LevelBuilding", "level l1a: SelfDestruct",
                    "chapter ch1: LevelPostBuilding", "chapter ch1: LevelStatuesThrowingCoins"}),
         Kind::Other},
        {"a bonus round", storyThen({"chapter ch1: LevelPlay", "bonuslevel bonus1: Playing"}), Kind::BonusRound},
        {"a bonus round done", storyThen({"bonuslevel bonus1: Done", "chapter ch1: LevelPostBuilding"}), Kind::Other},
        {"the chapter's end", storyThen({"chapter ch1: PostChapter"}), Kind::ChapterChange},
        {"the outro's journal",
         storyThen({"chapter ch1: ChapterDone", "gamemgr: ChapterOutro", "journal config/screens/journal.xml: Reading"}),
         Kind::Journal},
        {"the walk on the map",
         storyThen({"chapter ch1: ChapterDone", "gamemgr: ChapterOutro", "gamemgr: Map", "map: FadingIn",
                    "journal config/screens/journal.xml: FadingOut", "map: Moving", "chapter ch2: Initial"}),
         Kind::MapWalk},
        {"the next chapter loads behind the map",
         storyThen({"chapter ch1: ChapterDone", "gamemgr: ChapterOutro", "map: Moving", "map: FadingOut",
                    "gamemgr: ChapterIntro", "chapter ch2: LoadingChapterPreData"}),
         Kind::ChapterChange},
        {"the next chapter's first level",
         storyThen({"gamemgr: ChapterOutro", "map: FadingOut", "chapter ch2: PreChapter", "chapter ch2: LevelPlay",
                    "level l2a: Init"}),
         Kind::LevelInPlay},
        {"back on the title after the story",
         storyThen({"chapter ch2: PostChapter", "app: ResettingToTitle", "app: Title"}), Kind::Other},
        {"a hero game's level",
         storyThen({"app: Title", "app: Play", "gamemode hero: Play", "chapter hero1: LevelPlay", "level l1a: Play"}),
         Kind::HeroLevel},
    };
    // A new RunPhase for each case, so no flag carries over from the case before.
    for (const Case& c : cases) {
        RunPhase phase;
        for (const std::string& line : c.lines) {
            // Split at the first ": " only; "journal config/screens/journal.xml: Opening" gives
            // the machine "journal config/screens/journal.xml" and the state "Opening".
            const std::size_t colon = line.find(": ");
            phase.onState(line.substr(0, colon), line.substr(colon + 2));
        }
        // Compared by name, so a failure prints the phases' names rather than enum values.
        EXPECT_STREQ(RunPhase::name(phase.now()), RunPhase::name(c.expected)) << c.what;
    }
}

TEST(RunPhase, EveryPhaseIsReadBackByItsName)
{
    // kKilled holds every Kind but Other, so with the check below each kNames entry is read back
    // to its own Kind.
    for (RunPhase::Kind kind : RunPhase::kKilled)
        EXPECT_EQ(RunPhase::fromName(RunPhase::name(kind)), kind);
    EXPECT_EQ(RunPhase::fromName("other"), RunPhase::Kind::Other);
    // A name that is only the start of one ("level" of "level-in-play") is not matched: fromName
    // compares whole strings.
    EXPECT_FALSE(RunPhase::fromName("level"));
}

} // namespace
