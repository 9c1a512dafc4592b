#include "tests/player/GameChecks.h"

#include "source/game/IVornhelmChapter.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/app/VornhelmApp.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/BonusLevelClass.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/game/IGameLevel.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/CoinScaleStack.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/VornhelmHUD.h"
#include "tests/player/GameSession.h"
#include "tests/player/StateLines.h"
#include "tests/player/StoreReader.h"
#include "ui/GenericScreen.h"
#include "ui/TextItem.h"

#include <cmath>

namespace player {

namespace {

// Frames a cached count of the coin scale may lag behind its stacks (the
// scale recounts in its own update).
constexpr int kCoinLagFrames = 2;
// How long the HUD's score must stay the same before the store is compared
// with it, and how long the check waits for that at most.
constexpr uint64_t kSteadyFrames = 30;
constexpr uint64_t kStoreCheckPatience = 60 * 60;

// The states that wait on no input, by machine kind, and the seconds within
// which each must end. A loading state's frames are the wall time of its load
// only in a paced run; a healthy load takes a fraction of a second there (the
// loading screen's about 0.1 s, a chapter's data less), far within its bound.
// The chapter's LoadingChapterData lasts through its intro pages, which the
// player reads; its pre-data load blocks the game's loop and takes no frame.
struct Bound {
    const char* machine;  // the machine's name, or its kind followed by a blank
    const char* state;
    float seconds;
};
const Bound kBounds[] = {
    {"app", "Loading", 30.0f},
    {"app", "ResettingToTitle", 30.0f},
    {"gamemgr", "GameInit", 30.0f},
    {"level ", "Init", 10.0f},
    {"level ", "Intro", 30.0f},
    {"level ", "CoolDown", 60.0f},
    {"level ", "TimeCount", 60.0f},
    {"level ", "JackpotCount", 60.0f},
    {"bonuslevel ", "FadeIn", 30.0f},
    {"bonuslevel ", "ReadySetGo", 30.0f},
    {"bonuslevel ", "FadeOut", 30.0f},
    {"chapter ", "Initial", 30.0f},
    {"chapter ", "LoadingChapterPreData", 30.0f},
    {"chapter ", "LoadingChapterData", 60.0f},
    {"chapter ", "LevelStatuesThrowingCoins", 60.0f},
    {"chapter ", "LevelBuilding", 90.0f},
    {"map", "FadingIn", 30.0f},
    {"map", "RevealBuilding", 60.0f},
    {"map", "PreMoveDelay", 30.0f},
    {"map", "Moving", 60.0f},
    // The map's FadingOut is not here: once faded it stays in that state,
    // hidden, until it is shown again.
};

// A timed level's play must end with its sun. The sun stands still while the
// board is busy or short of endpoints (and under a freeze), so the level's
// time bounds nothing; once the sun has set, play ends at the level's next
// update, and this is the margin.
constexpr uint64_t kSunsetFrames = 10u * 60u;

int digitsOf(const std::string& text, bool& any)
{
    int value = 0;
    any = false;
    for (char c : text)
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    return value;
}

} // namespace

std::string GameChecks::playerName() const
{
    VornhelmApp* app = session_.app();
    return app ? app->getCurrentPlayer().getName() : std::string();
}

std::string GameChecks::gameKey() const
{
    VornhelmApp* app = session_.app();
    return app ? app->getCompanyName() + "\\" + app->getProductName() : std::string();
}

bool GameChecks::shownProgress(int& score, int& continues, int& stars) const
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* hud = manager ? dynamic_cast<VornhelmHUD*>(manager->hud.get()) : nullptr;
    GenericScreen* layout = hud ? hud->getLayout() : nullptr;
    if (!layout)
        return false;
    const TextItem* scoreText = layout->findTextItem("scoreboardtext", false);
    const TextItem* continuesText = layout->findTextItem("continues", false);
    bool anyScore = false;
    bool anyContinues = false;
    score = scoreText ? digitsOf(scoreText->getString(), anyScore) : 0;
    continues = continuesText ? digitsOf(continuesText->getString(), anyContinues) : 0;
    ClickFrenzyMeter* meter = hud->getClickFrenzyMeter();
    stars = meter ? meter->getFilledCount() : 0;
    return anyScore && anyContinues;
}

const GameLevelClass* GameChecks::levelClassInData(const std::string& chapter, const std::string& level)
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    const auto* chapterClass =
        top ? dynamic_cast<VornhelmChapterClass*>(top->findItem(dataItemKey<VornhelmChapterClass>(chapter))) : nullptr;
    DataSet* levels = chapterClass && chapterClass->privateLevels ? chapterClass->privateLevels.get() : top.get();
    return levels ? dynamic_cast<GameLevelClass*>(levels->findItem(dataItemKey<GameLevelClass>(level))) : nullptr;
}

std::optional<std::string> GameChecks::checkWin(const std::string& chapter, const std::string& level) const
{
    const GameLevelClass* levelClass = levelClassInData(chapter, level);
    if (!levelClass)
        return "the level " + chapter + "/" + level + " was won, and the data has no such level";
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* hud = manager ? dynamic_cast<VornhelmHUD*>(manager->hud.get()) : nullptr;
    CoinScale* scale = hud ? hud->getCoinScale() : nullptr;
    if (!scale)
        return "the level " + chapter + "/" + level + " was won with no coin scale to hold its coins";
    int flying = 0;
    for (uint32_t i = 0; i < scale->getStackCount(); ++i)
        flying += scale->getStack(i)->getCoinFlightCount();
    const CoinScale::CoinTally& tally = scale->getCoinTally();
    const int coins = tally.landed - tally.eaten - tally.taken + flying;
    if (coins >= levelClass->coinsToComplete)
        return std::nullopt;
    return "the level " + chapter + "/" + level + " was won with " + std::to_string(coins) +
           " coins on the scale and in the air, and its data asks for " +
           std::to_string(levelClass->coinsToComplete) + " (landed " + std::to_string(tally.landed) + ", eaten " +
           std::to_string(tally.eaten) + ", taken " + std::to_string(tally.taken) + ", in the air " +
           std::to_string(flying) + ")";
}

void GameChecks::lookAtRound()
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* round = dynamic_cast<BonusLevel*>(manager ? manager->currentLevel() : nullptr);
    if (round && round->getSequence())
        landings_.look(*round->getSequence());
}

std::optional<std::string> GameChecks::checkRound(const std::string& round, bool won) const
{
    RefPtr<DataSet> top = getDataSetStack().getTop();
    const auto* roundClass =
        top ? dynamic_cast<BonusLevelClass*>(top->findItem(dataItemKey<BonusLevelClass>(round))) : nullptr;
    if (!roundClass)
        return "the bonus round " + round + " was played, and the data has no such round";
    const int needed = roundClass->thingiesNeeded;
    if (won == (landings_.count() >= needed))
        return std::nullopt;
    return "the bonus round " + round + " was " + (won ? "won" : "lost") + " with " + landings_.text() +
           " by the player's count, and its data asks for " + std::to_string(needed) + " (\"thingiesneeded\")";
}

void GameChecks::levelBeginning()
{
    if (!storeCheckPending_)
        return;
    const bool starsCompared = storeCheckStars_ >= 0;  // not after a continue
    requestStoreCheck(storeCheckReason_ + ", checked as the next level begins");
    if (!starsCompared)
        storeCheckStars_ = -1;
    storeCheckNow_ = true;
}

void GameChecks::chapterBegins()
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
    Checkpoint begun;
    int shownScore = 0;
    if (!chapter || !shownProgress(shownScore, begun.continues, begun.stars))
        return;
    begun.score = manager->progress.score;
    begun.chapter = chapter->getName();
    checkpoint_ = begun;
}

void GameChecks::gameOver()
{
    requestStoreCheck("after the game over");
    storeCheckNow_ = true;
    storeCheckCheckpoint_ = true;
}

void GameChecks::requestStoreCheck(const std::string& why)
{
    storeCheckPending_ = true;
    storeCheckCheckpoint_ = false;
    storeCheckReason_ = why;
    storeCheckSince_ = session_.frameCount();
    // The score the game holds now: the HUD counts up to it, and a bonus
    // round that follows at once goes on from it before the HUD rests.
    VornhelmGameMgr* manager = getRunningGameMgr();
    storeCheckScore_ = manager ? manager->progress.score : -1;
    // The continues and the stars as the HUD shows them now: the next level
    // may spend them before the score comes to rest.
    int score = 0;
    if (!shownProgress(score, storeCheckContinues_, storeCheckStars_))
        storeCheckContinues_ = storeCheckStars_ = -1;
}

void GameChecks::requestStoreCheckAfterContinue(const std::string& why)
{
    requestStoreCheck(why);
    storeCheckStars_ = -1;
}

std::optional<std::string> GameChecks::afterFrame(const StateLines& states)
{
    if (auto fault = checkScore())
        return fault;
    if (auto fault = checkCoins())
        return fault;
    if (auto fault = checkBounds(states))
        return fault;
    if (auto fault = checkStore())
        return fault;
    return std::nullopt;
}

std::optional<std::string> GameChecks::checkScore()
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    if (!manager) {
        scoreSeen_.reset();
        return std::nullopt;
    }
    // A continue and a game over put the score back by design.
    const auto* state = manager->getCurrentState();
    const std::string managerState = state ? state->name() : "";
    const auto* chapter = dynamic_cast<const VornhelmChapter*>(manager->chapter.get());
    const VornhelmChapter::ChapterState* chapterNow = chapter ? chapter->getCurrentState() : nullptr;
    const std::string chapterState = chapterNow ? chapterNow->name() : "";
    if (managerState == "GameOver" || managerState == "GameInit" || chapterState == "CheckContinue") {
        scoreSeen_.reset();
        return std::nullopt;
    }
    const int score = manager->progress.score;
    if (scoreSeen_ && score < *scoreSeen_)
        return "the score went down from " + std::to_string(*scoreSeen_) + " to " + std::to_string(score) +
               " within one attempt at a level";
    scoreSeen_ = score;
    return std::nullopt;
}

std::optional<std::string> GameChecks::checkCoins()
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* hud = manager ? dynamic_cast<VornhelmHUD*>(manager->hud.get()) : nullptr;
    CoinScale* scale = hud ? hud->getCoinScale() : nullptr;
    if (!scale)
        return std::nullopt;
    int lying = 0;
    int flying = 0;
    for (uint32_t i = 0; i < scale->getStackCount(); ++i) {
        const CoinScaleStack* stack = scale->getStack(i);
        lying += stack->getCoinCount();
        flying += stack->getCoinFlightCount();
    }
    const CoinScale::CoinTally& tally = scale->getCoinTally();
    const std::string counts = "thrown " + std::to_string(tally.thrown) + ", landed " + std::to_string(tally.landed) +
                               ", lost " + std::to_string(tally.lost) + ", eaten " + std::to_string(tally.eaten) +
                               ", taken " + std::to_string(tally.taken) + "; lying " + std::to_string(lying) +
                               ", in the air " + std::to_string(flying);
    if (tally.lost > 0)
        return "coins flew to the coin scale and landed without a picture (" + counts + ")";
    if (lying != tally.landed - tally.eaten - tally.taken)
        return "the coins on the scale are not those that landed less those eaten or taken (" + counts + ")";
    if (tally.thrown != tally.landed + flying)
        return "the coins thrown at the scale are not those that landed and those in the air (" + counts + ")";
    // The scale counts its coins in the HUD's update, which comes before the
    // level's in a frame: coins the money count takes in a frame show in the
    // next one, so the count may be that of the frame before.
    const TextItem* text = scale->getCoinsText();
    auto showsCount = [&](int coins) {
        return static_cast<int>(scale->getCoinsOnScale()) == coins &&
               (!text || text->getString() == std::to_string(coins));
    };
    const bool cachedRight = showsCount(lying) || (lyingBefore_ >= 0 && showsCount(lyingBefore_));
    lyingBefore_ = lying;
    coinMismatchFrames_ = cachedRight ? 0 : coinMismatchFrames_ + 1;
    if (coinMismatchFrames_ > kCoinLagFrames)
        return "the coin scale counts " + std::to_string(static_cast<int>(scale->getCoinsOnScale())) + " and shows \"" +
               (text ? text->getString() : std::string("-")) + "\" with " + std::to_string(lying) + " coins lying";
    return std::nullopt;
}

std::optional<std::string> GameChecks::checkBounds(const StateLines& states)
{
    const uint64_t now = session_.frameCount();
    VornhelmGameMgr* manager = getRunningGameMgr();
    IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
    IGameLevel* level = manager ? manager->currentLevel() : nullptr;
    const std::string levelName = level && chapter ? chapter->getCurrentLevelName() : "";
    for (const auto& [machine, seen] : states.machines()) {
        // Only the machines of what runs now: a gone level keeps its last line.
        const bool isLevel = machine.rfind("level ", 0) == 0 || machine.rfind("bonuslevel ", 0) == 0;
        if (isLevel && (levelName.empty() || machine.substr(machine.find(' ') + 1) != levelName))
            continue;
        if (machine.rfind("chapter ", 0) == 0 && (!chapter || machine.substr(8) != chapter->getName()))
            continue;
        if ((machine == "map" || machine == "gamemgr") && !manager)
            continue;
        float bound = -1.0f;
        for (const Bound& b : kBounds) {
            const std::string kind = b.machine;
            const bool matches = kind.back() == ' ' ? machine.rfind(kind, 0) == 0 : machine == kind;
            if (matches && seen.state == b.state)
                bound = b.seconds;
        }
        if (isLevel && seen.state == "Play" && level && level->isTimed()) {
            auto* hud = dynamic_cast<VornhelmHUD*>(manager->hud.get());
            const GameTimer* timer = hud ? hud->getGameTimer() : nullptr;
            if (!timer || timer->elapsed < timer->total) {
                sunsetSince_ = 0;
            } else if (sunsetSince_ == 0) {
                sunsetSince_ = now;
            } else if (now - sunsetSince_ > kSunsetFrames) {
                return "the sun of " + machine + " has set and its play did not end within " +
                       std::to_string(kSunsetFrames / 60) + " s";
            }
        }
        if (bound < 0.0f)
            continue;
        const float seconds = static_cast<float>(now - seen.since) * GameSession::kFrameTime;
        if (seconds > bound)
            return "the state " + seen.state + " of " + machine + " waits on no input and did not end within " +
                   std::to_string(static_cast<int>(bound)) + " s";
    }
    return std::nullopt;
}

std::optional<std::string> GameChecks::checkStore()
{
    if (!storeCheckPending_)
        return std::nullopt;
    const uint64_t now = session_.frameCount();
    int score = 0;
    int continues = 0;
    int stars = 0;
    if (!shownProgress(score, continues, stars)) {
        storeCheckPending_ = false;  // no game on the screens any more
        return std::nullopt;
    }
    VornhelmGameMgr* manager = getRunningGameMgr();
    const std::string shown = std::to_string(score) + "/" + std::to_string(continues) + "/" + std::to_string(stars);
    if (shown != lastShownScore_) {
        lastShownScore_ = shown;
        shownScoreSince_ = now;
    }
    if (!storeCheckNow_ && now - shownScoreSince_ < kSteadyFrames) {
        if (now - storeCheckSince_ > kStoreCheckPatience)
            return "the HUD's score did not come to rest within a minute (" + storeCheckReason_ + ")";
        return std::nullopt;
    }
    storeCheckPending_ = false;
    storeCheckNow_ = false;
    ++storeChecks_;
    const std::string what = " (" + storeCheckReason_ + ")";
    if (storeCheckCheckpoint_)
        return checkCheckpointRestored(what);
    const StoreReader::SavedGame saved = StoreReader::read(gameKey(), playerName(), modeId_);
    if (!saved.unreadable.empty())
        return "the store file cannot be read: " + saved.unreadable + what;
    if (!saved.present)
        return "the store holds no game" + what;
    if (storeCheckScore_ >= 0 && saved.score != storeCheckScore_)
        return "the store holds the score " + std::to_string(saved.score) + ", the game had " +
               std::to_string(storeCheckScore_) + what;
    if (storeCheckContinues_ >= 0 && saved.continues != storeCheckContinues_)
        return "the store holds " + std::to_string(saved.continues) + " continues, the HUD showed " +
               std::to_string(storeCheckContinues_) + what;
    if (storeCheckStars_ >= 0 && saved.stars != storeCheckStars_)
        return "the store holds " + std::to_string(saved.stars) + " stars, the meter showed " +
               std::to_string(storeCheckStars_) + what;
    IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
    if (chapter && saved.chapter != chapter->getName())
        return "the store holds the chapter " + saved.chapter + ", the game plays " + chapter->getName() + what;
    return std::nullopt;
}

// A game over gives the lost chapter up: the game puts the checkpoint it
// saved as it made the chapter back into the stored game (score, continues,
// stars, chapter) and forgets the chapter's own record, so that the next game
// begins that chapter again as it began. The screens still show the lost
// attempt, so the store is compared with what they showed as the chapter began.
std::optional<std::string> GameChecks::checkCheckpointRestored(const std::string& what) const
{
    const StoreReader::SavedGame saved = StoreReader::read(gameKey(), playerName(), modeId_);
    if (!saved.unreadable.empty())
        return "the store file cannot be read: " + saved.unreadable + what;
    if (!saved.present)
        return "the store holds no game" + what;
    if (!saved.chapterKey.empty())
        return "the store still holds the lost chapter's record \"" + saved.chapterKey + "\"" + what;
    if (!checkpoint_)
        return std::nullopt;  // the chapter was resumed, not begun, in this run
    const Checkpoint& begun = *checkpoint_;
    std::string wrong;
    if (saved.score != begun.score)
        wrong += " score " + std::to_string(saved.score) + " (the chapter began with " +
                 std::to_string(begun.score) + ")";
    if (saved.continues != begun.continues)
        wrong += " continues " + std::to_string(saved.continues) + " (the HUD showed " +
                 std::to_string(begun.continues) + ")";
    if (saved.stars != begun.stars)
        wrong += " stars " + std::to_string(saved.stars) + " (the meter showed " + std::to_string(begun.stars) + ")";
    if (saved.chapter != begun.chapter)
        wrong += " chapter " + saved.chapter + " (lost " + begun.chapter + ")";
    if (!wrong.empty())
        return "the store does not hold the checkpoint of " + begun.chapter + ":" + wrong + what;
    return std::nullopt;
}

} // namespace player
