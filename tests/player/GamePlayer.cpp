#include "tests/player/GamePlayer.h"

#include "engine/Exception.h"
#include "source/data/BonusLevelThingyClass.h"
#include "source/data/CellClass.h"
#include "source/data/CellSpawningPoolClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetStack.h"
#include "source/data/GameLevelClass.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/VornhelmChapter.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/app/VornhelmApp.h"
#include "source/game/bonuslevel/BonusLevel.h"
#include "source/game/bonuslevel/BonusLevelStates.h"
#include "source/game/bonuslevel/BonusLevelThingy.h"
#include "source/game/bonuslevel/BonusLevelThingySequence.h"
#include "source/game/gamelevel/GameLevel.h"
#include "source/game/gamelevel/LevelBoardReport.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/VornhelmHUD.h"
#include "source/game/mode/GameMode.h"
#include "tests/player/BoardReader.h"
#include "ui/EditBox.h"
#include "tests/player/StoreReader.h"
#include "tests/support/PoolCellClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

namespace player {

namespace {

constexpr int kKeyReturn = 13;
// Frames a greedy player goes on with no way to join endpoints before it
// takes the board as one that cannot be won.
constexpr uint64_t kNoPlanFrames = 5u * 60u * 60u;
// With no way to join endpoints, the player tries this long, then lets the
// board stand this long, and so on.
constexpr uint64_t kStuckTryFrames = 10u * 60u;
constexpr uint64_t kStuckWaitFrames = 25u * 60u;
// Frames the HUD must show the same before the player reads it.
constexpr uint64_t kResumeSteadyFrames = 30;
// How far from any nasty thingy a click must land so as not to take it too.
constexpr float kClearOfNasty = 96.0f;
// A bonus round not played with care: in form the player lets a gem in reach
// go now and then; now and then a round is played off form, letting many go,
// so that some rounds are lost (and the same level comes back at the next
// slot, or the story goes on without its bonus).
constexpr double kLetGoInForm = 0.2;
constexpr double kOffFormRound = 0.3;
constexpr double kLetGoOffForm = 0.5;
// A round lost on purpose: every gem let go.
constexpr double kLetGoAll = 1.0;
// How often a story's attempt at a level is a patient one, and how often
// the player pauses in it.
constexpr double kPatience = 0.3;
constexpr double kPauseChance = 0.35;
// How long a collector lets a board without special cells stand, and how
// long it plays on before it waits again.
constexpr uint64_t kCollectWaitFrames = 25u * 60u;
constexpr uint64_t kCollectPlayFrames = 15u * 60u;

// The score as the HUD and the score book show it: rounded up to tens.
int scoreAsShown(int score)
{
    return score <= 0 || score % 10 == 0 ? score : score + 10 - score % 10;
}

// Where in a chapter's list a stored level name stands: a level's first
// entry, the (n+1)-th bonus entry for "__bonus/<n>", past the end for
// "__end"; the first entry for no name or one the list does not hold.
std::size_t listIndexOfSavedLevel(const std::vector<std::string>& list, const std::string& saved)
{
    if (saved == "__end")
        return list.size();
    const std::string bonus = "__bonus/";
    long bonusLeft = -1;
    if (saved.compare(0, bonus.size(), bonus) == 0)
        bonusLeft = std::strtol(saved.c_str() + bonus.size(), nullptr, 10);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (bonusLeft >= 0 ? list[i] == "__bonus" && bonusLeft-- == 0 : list[i] == saved)
            return i;
    }
    return 0;
}

std::string levelEntryText(const std::vector<std::string>& list, std::size_t index)
{
    return index < list.size() ? list[index] + " (entry " + std::to_string(index) + ")" : "the list's end";
}

std::string fileOf(const std::string& layout)
{
    return std::filesystem::path(layout).filename().string();
}

// "STATE level l1a: Intro" -> machine "level l1a", state "Intro".
bool splitStateLine(const std::string& line, std::string& machine, std::string& state)
{
    static const std::string prefix = "STATE ";
    const std::size_t colon = line.find(": ", prefix.size());
    if (line.compare(0, prefix.size(), prefix) != 0 || colon == std::string::npos)
        return false;
    machine = line.substr(prefix.size(), colon - prefix.size());
    state = line.substr(colon + 2);
    return true;
}

// The summary of what the run sees paid and fired: where the runs' test
// keeps them (it names the run and the folder), each process of a run a file
// of its own; else in the home folder.
PlaySummary summaryOf(const RunOptions& options)
{
    const char* folder = std::getenv("VH_PLAYER_SUMMARIES");
    const char* run = std::getenv("VH_PLAYER_RUN");
    if (folder && *folder && run && *run)
        return PlaySummary(run, PlaySummary::fileIn(folder, run, static_cast<int>(getpid())));
    return PlaySummary("", (std::filesystem::path(options.home) / "player.summary").string());
}

GameSession::Options sessionOptions(const RunOptions& options)
{
    GameSession::Options session;
    session.home = options.home;
    session.dataDir = options.dataDir;
    session.archiveDir = options.archiveDir;
    session.gameSeed = options.seed;
    session.drawEvery = options.drawEvery;
    session.paced = options.paced;
    return session;
}

} // namespace

GamePlayer::GamePlayer(const RunOptions& options)
    : options_(options),
      reports_(options.reportFile.empty()
                   ? nullptr
                   : std::make_unique<SaveReports>(options.reportFile, options.home, RunOptions::kGameKey,
                                                   options.playerName,
                                                   std::chrono::milliseconds(options.holdSavesMs))),
      random_(options.seed),
      session_(sessionOptions(options)),
      checks_(session_),
      summary_(summaryOf(options))
{
    // VH_PLAYER_TRACE=1 prints every turn the player makes with the board it saw.
    trace_ = std::getenv("VH_PLAYER_TRACE") != nullptr;
    heroGame_ = options_.mode == RunOptions::Mode::Hero;
    checks_.setModeId(heroGame_ ? "heromode" : "storymode");
}

GamePlayer::~GamePlayer() = default;

int GamePlayer::frames(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

bool GamePlayer::chance(double probability)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

std::string GamePlayer::currentLevelName() const
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
    if (!chapter)
        return "(no chapter)";
    return chapter->getName() + "/" + chapter->getCurrentLevelName();
}

std::string GamePlayer::statesText() const
{
    std::string text;
    for (const auto& [machine, seen] : states_.machines())
        text += "    " + machine + ": " + seen.state + " (since frame " + std::to_string(seen.since) + ")\n";
    return text;
}

void GamePlayer::fail(const std::string& why)
{
    if (failed_)
        return;
    failed_ = true;
    report_ = "PLAYER FAILED: " + why + "\n";
    report_ += "  seed: " + std::to_string(options_.seed) + " (replay with VH_PLAYER_SEED=" +
               std::to_string(options_.seed) + ")\n";
    report_ += "  frame: " + std::to_string(session_.frameCount()) + " (" +
               std::to_string(static_cast<int>(session_.gameSeconds())) + " s of game time)\n";
    report_ += "  level: " + currentLevelName() + "\n";
    report_ += "  states:\n" + statesText();
    report_ += "  last inputs:\n";
    for (const std::string& input : session_.recentInputs())
        report_ += "    " + input + "\n";
    report_ += "  last log lines:\n";
    for (const std::string& line : states_.tail())
        report_ += "    " + line + "\n";
}

// --- the run --------------------------------------------------------------------------------------

GamePlayer::Result GamePlayer::play()
{
    std::cout << "PLAYER SEED " << options_.seed << std::endl;
    try {
        session_.start();
    } catch (const engine::Exception& e) {
        fail("the game did not start: " + e.getMessage());
        return Result::Failed;
    }
    const uint64_t lastFrame = static_cast<uint64_t>(options_.gameMinutes) * 60u * 60u;
    while (!failed_) {
        runFrame();
        if (failed_)
            break;
        if (finished()) {
            verifyEnd();
            if (failed_)
                break;
            report_ = "PLAYER PASSED after " + std::to_string(session_.frameCount()) + " frames (" +
                      std::to_string(static_cast<int>(session_.gameSeconds())) + " s of game time, " +
                      std::to_string(session_.framesDrawn()) + " frames drawn): levels won " +
                      std::to_string(levelsWon_) + ", lost " + std::to_string(levelsLost_) + ", bonus rounds won " +
                      std::to_string(bonusRoundsWon_) + ", lost " + std::to_string(bonusRoundsLost_) +
                      " (thingies clicked " + std::to_string(thingiesClicked_) +
                      ", missed " + std::to_string(thingiesMissed_) + "), board clicks " +
                      std::to_string(boardClicks_) + ", continues taken " + std::to_string(continuesTaken_) +
                      ", game overs " + std::to_string(gameOvers_) + ", checkpoint restarts " +
                      std::to_string(checkpointRestarts_) + ", store checks " + std::to_string(checks_.storeChecks()) +
                      "\n";
            return Result::Passed;
        }
        if (session_.frameCount() > lastFrame)
            fail("the run did not end within " + std::to_string(options_.gameMinutes) + " minutes of game time");
        else if (session_.frameCount() - lastStateLine_ > 20u * 60u * 60u)
            fail("no state changed for 20 minutes of game time");
    }
    return Result::Failed;
}

void GamePlayer::runFrame()
{
    deliverDueInputs();
    try {
        session_.frame();
    } catch (const engine::Exception& e) {
        readLog(session_.engine().takeNewLines());
        fail("fatal error: " + e.getMessage());
        return;
    } catch (const std::exception& e) {
        readLog(session_.engine().takeNewLines());
        fail(std::string("exception: ") + e.what());
        return;
    }
    readLog(session_.engine().takeNewLines());
    // The game announces the check of its drawing as its frames begin.
    const char* redraw = std::getenv("VH_REDRAW");
    if (session_.frameCount() == 1 && redraw && std::string(redraw) == "check" && !redrawCheckOn_) {
        fail("the run asks the game to check every frame drawn against a whole redraw (VH_REDRAW=check), and "
             "its log never said \"REDRAW CHECK ON\" as its frames began");
        return;
    }
    checks_.lookAtRound();
    for (const std::string& line : states_.fresh())
        onStateLine(line);
    if (reports_)
        reports_->setPhase(phase_.now());
    // A new state shows something new: its first frame is drawn.
    if (!states_.fresh().empty())
        session_.drawNextFrame();
    if (VornhelmGameMgr* manager = getRunningGameMgr())
        lastGameScore_ = manager->progress.score;
    const std::vector<std::string> problems = states_.takeProblems();
    if (!problems.empty()) {
        std::string text;
        for (const std::string& line : problems)
            text += "\n    " + line;
        fail("the log reports a problem in frame " + std::to_string(session_.frameCount()) + ":" + text);
        return;
    }
    if (!session_.engine().getMessageBoxes().empty()) {
        const auto box = session_.engine().getMessageBoxes().front();
        fail("a message box: " + box.caption + ": " + box.text);
        return;
    }
    if (session_.engine().hasQuit()) {
        fail("the game quit");
        return;
    }
    if (auto fault = checks_.afterFrame(states_)) {
        fail(*fault);
        return;
    }
    if (options_.resumed && !resumeChecked_ && !checkResumed())
        return;
    if (inputs_.empty() && session_.frameCount() >= nextLook_)
        decide();
}

void GamePlayer::readLog(const std::vector<std::string>& lines)
{
    states_.read(lines, session_.frameCount());
    for (const std::string& line : lines) {
        summary_.read(line);
        // The chime of a star spilling over the full meter.
        if (line == "EVENT overflowstar FIRES")
            ++overflowStars_;
        if (line.rfind("REDRAW CHECK ON", 0) == 0)
            redrawCheckOn_ = true;
    }
}

void GamePlayer::readCampaign()
{
    campaignRead_ = true;
    summary_.requireFromData();
    // The title's two commands start the game modes of the classes "story"
    // and "hero".
    const bool hero = options_.mode == RunOptions::Mode::Hero;
    std::string why;
    const std::optional<StoryCourse::Campaign> campaign = StoryCourse::fromData(hero ? "hero" : "story", why);
    if (!campaign) {
        fail("the " + std::string(hero ? "hero game" : "story") + "'s levels cannot be read from the data: " + why);
        return;
    }
    if (hero) {
        if (campaign->chapters.size() < 2) {
            fail("the hero game's data names fewer than two chapters");
            return;
        }
        secondHeroChapter_ = campaign->chapters[1].first;
        return;
    }
    course_.emplace(*campaign);
    std::string expected;
    for (const std::string& entry : course_->expected())
        expected += " " + entry;
    std::cout << "PLAYER the data's story:" << expected << std::endl;
}

void GamePlayer::levelConcluded(const std::string& level, bool bonus)
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    IGameLevel* running = manager ? manager->currentLevel() : nullptr;
    IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
    const std::string chapterName = chapter ? chapter->getName() : "";
    const bool won = running && running->isSucceeded();
    if (bonus) {
        std::cout << "PLAYER bonus round " << level << (won ? " won" : " lost") << "; " << roundGemsText()
                  << "; the most gems within one click " << mostGemsInAClick_ << "; the player saw "
                  << checks_.landings().text() << std::endl;
        if (auto fault = checks_.checkRound(level, won)) {
            fail(*fault);
            return;
        }
        mostGemsInAClick_ = 0;
        ++(won ? bonusRoundsWon_ : bonusRoundsLost_);
        summary_.bonusRound(level, won);
        if (course_)
            course_->bonusRoundPlayed(chapterName, level, won);
        return;
    }
    if (!won) {
        ++levelsLost_;
        attemptLost_ = true;
        return;
    }
    ++levelsWon_;
    if (auto fault = checks_.checkWin(chapterName, level)) {
        fail(*fault);
        return;
    }
    if (boardClicks_ == attemptClicksFrom_) {
        fail("the level " + chapterName + "/" + level + " was won without a click of the player");
        return;
    }
    if (course_)
        course_->levelWon(chapterName, level);
}

void GamePlayer::onStateLine(const std::string& line)
{
    lastStateLine_ = session_.frameCount();
    std::string machine;
    std::string state;
    if (!splitStateLine(line, machine, state))
        return;
    phase_.onState(machine, state);
    if ((machine == "gamemode hero" || machine == "gamemode story") && state == "Play") {
        heroGame_ = machine == "gamemode hero";
        checks_.setModeId(heroGame_ ? "heromode" : "storymode");
    }
    if (heroGame_ && machine.rfind("level ", 0) == 0 && state == "CoolDown")
        ++heroLevelsEnded_;
    VornhelmGameMgr* manager = getRunningGameMgr();
    if (machine == "app" && state == "Title") {
        ++titlesSeen_;
        if (!campaignRead_)
            readCampaign();
    }
    if (machine == "gamemgr" && state == "GameOver") {
        ++gameOvers_;
        chapterAtGameOver_ = manager && manager->chapter ? manager->chapter->getName() : "";
        checks_.gameOver();
        // Whether the table of the game's mode takes the game over's score,
        // as the store holds the table before anything is posted.
        GameOverSeen over;
        if (VornhelmApp* app = session_.app()) {
            over.score = app->getPendingHighScore().score;
            over.untimed = app->getPendingHighScore().untimed;
        }
        const StoreReader::HighScores table = StoreReader::highScores(checks_.gameKey(), over.untimed);
        over.taken = table.takes(over.score);
        over.table = table.text();
        gameOversSeen_.push_back(over);
    }
    // A chapter object is made: anew, with its checkpoint, unless it is the
    // one a resumed game restores.
    if (machine.rfind("chapter ", 0) == 0 && state == "Initial")
        chapterMadeAnew_ = !options_.resumed || ++chaptersMade_ > 1;
    const bool isNormal = machine.rfind("level ", 0) == 0;
    const bool isBonus = machine.rfind("bonuslevel ", 0) == 0;
    const std::string level = isNormal || isBonus ? machine.substr(machine.find(' ') + 1) : std::string();
    if ((isNormal && state == "Init") || (isBonus && state == "LevelIntro")) {
        checks_.newAttempt();
    }
    if (isBonus && state == "LevelIntro") {
        // A check of the store asked for after the level before is taken
        // now, before the round's points come on top of the score.
        checks_.levelBeginning();
        ++bonusRounds_;
        thingiesLeft_.clear();
        roundGems_.clear();
        gemsTaken_.clear();
        gemsLetGo_.clear();
        if (roundWithCare()) {
            roundLetGo_ = 0.0;
        } else if (!heroGame_ && bonusRounds_ == 1) {
            roundLetGo_ = kLetGoAll;  // the first round, lost on purpose
        } else {
            const bool offForm = chance(kOffFormRound);
            roundLetGo_ = offForm ? kLetGoOffForm : kLetGoInForm;
        }
    }
    if (isNormal && state == "Intro") {
        checks_.levelBeginning();
        gameStarted_ = true;
        attemptLevel_ = level;
        attemptStart_ = session_.frameCount();
        attemptStyle_ = styleOfAttempt(level);
        noPlanSince_ = 0;
        attemptClicksFrom_ = boardClicks_;
        attemptPatient_ = !heroGame_ && chance(kPatience);
        collectWaitFrom_ = 0;
        overflowStarsBefore_ = overflowStars_;
        ++attempts_;
        const int score = manager ? manager->progress.score : 0;
        IVornhelmChapter* chapter = manager ? manager->chapter.get() : nullptr;
        const bool firstOfChapter = chapter && chapter->isAtFirstLevel();
        attemptDropsCreatures_ = chapter && levelDropsCreatures(chapter->getName(), level);
        if (gameOvers_ > checkpointRestarts_ && chapter) {
            // The game after a game over starts again from the chapter's checkpoint.
            ++checkpointRestarts_;
            restartedLevel_ = machine;
            restartedLevelDone_ = false;
            const int checkpointScore = checks_.checkpoint() ? checks_.checkpoint()->score : 0;
            if (!firstOfChapter || chapter->getName() != chapterAtGameOver_)
                fail("after the game over the game went on at " + currentLevelName() +
                     ", not at the first level of " + chapterAtGameOver_);
            else if (score != checkpointScore)
                fail("after the game over the chapter started again with the score " + std::to_string(score) +
                     ", its checkpoint held " + std::to_string(checkpointScore));
        }
        // The hero's first level of its second chapter, played from the checkpoint on.
        if (chapter && chapter->getName() == secondHeroChapter_ && checkpointRestarts_ > 0 &&
            secondChapterLevel_.empty())
            secondChapterLevel_ = machine;
        if (firstOfChapter && chapterMadeAnew_)
            checks_.chapterBegins();
        chapterMadeAnew_ = false;
        attemptLost_ = false;
        std::cout << "PLAYER LEVEL " << currentLevelName() << " attempt " << attempts_ << " as "
                  << (attemptStyle_ == Style::Greedy ? "greedy" : attemptStyle_ == Style::Random ? "random" : "idle")
                  << " at frame " << session_.frameCount() << ", score " << score << std::endl;
    }
    // The restarted level's end: its Done gives way to the fade-out in the
    // same frame, so it is taken from the line.
    if (checkpointRestarts_ > 0 && machine == restartedLevel_ && state == "Done")
        restartedLevelDone_ = true;
    if (!secondChapterLevel_.empty() && machine == secondChapterLevel_ && state == "Done")
        secondChapterLevelDone_ = true;
    if (isNormal && state == "Done" && !secondChapterLevel_.empty() && !options_.heroUntilLevel.empty() &&
        level == options_.heroUntilLevel && manager && manager->chapter &&
        manager->chapter->getName() == secondHeroChapter_)
        heroUntilLevelDone_ = true;
    // A normal level's outcome is settled as its cool-down begins, a bonus
    // round's as it shows its status.
    if (isNormal && state == "ClickFrenzy")
        frenzyClicked_.clear();
    if (isNormal && state == "CoolDown")
        levelConcluded(level, false);
    if (isBonus && state == "Status")
        levelConcluded(level, true);
    // A won level is saved as it ends. A lost one writes nothing until the
    // player answers: a continue writes the continues (and the score goes
    // back to where the level began), a game over puts the checkpoint back
    // (checked then).
    const bool chapterState = machine.rfind("chapter ", 0) == 0;
    if (chapterState && state == "LevelPostBuilding" && !attemptLost_)
        checks_.requestStoreCheck("after the level " + attemptLevel_);
    if (chapterState && state == "LevelStatuesThrowingCoins" && attemptLost_) {
        attemptLost_ = false;
        checks_.requestStoreCheckAfterContinue("after the continue taken in the level " + attemptLevel_);
    }
}

void GamePlayer::deliverDueInputs()
{
    while (!inputs_.empty() && inputs_.front().frame <= session_.frameCount()) {
        const Input input = inputs_.front();
        inputs_.pop_front();
        switch (input.kind) {
        case Input::Kind::Move:
            session_.moveTo(input.at);
            break;
        case Input::Kind::Down:
            session_.buttonDown(input.at, input.right);
            break;
        case Input::Kind::Up:
            session_.buttonUp(input.at, input.right);
            break;
        case Input::Kind::Key:
            session_.key(input.key);
            break;
        case Input::Kind::Char:
            session_.typeChar(input.character);
            break;
        }
    }
}

void GamePlayer::queueClick(engine::Vector2<int> at, bool right, int delay)
{
    uint64_t frame = inputs_.empty() ? session_.frameCount() : inputs_.back().frame;
    frame += static_cast<uint64_t>(delay);
    Input move;
    move.frame = frame;
    move.kind = Input::Kind::Move;
    move.at = at;
    inputs_.push_back(move);
    Input down = move;
    down.kind = Input::Kind::Down;
    down.right = right;
    down.frame = frame + static_cast<uint64_t>(delay > 0 ? frames(1, 3) : 0);
    inputs_.push_back(down);
    Input up = down;
    up.kind = Input::Kind::Up;
    up.frame = down.frame + static_cast<uint64_t>(frames(1, 4));
    inputs_.push_back(up);
}

void GamePlayer::queueTyping(const std::string& text)
{
    uint64_t frame = session_.frameCount() + static_cast<uint64_t>(frames(20, 40));
    for (char c : text) {
        Input input;
        input.frame = frame;
        input.kind = Input::Kind::Char;
        input.character = c;
        inputs_.push_back(input);
        frame += static_cast<uint64_t>(frames(4, 12));
    }
    Input enter;
    enter.frame = frame + static_cast<uint64_t>(frames(10, 30));
    enter.kind = Input::Kind::Key;
    enter.key = kKeyReturn;
    inputs_.push_back(enter);
}

// --- what to do next ------------------------------------------------------------------------------

void GamePlayer::decide()
{
    VornhelmApp* app = session_.app();
    if (!app || !app->getScene()) {
        nextLook_ = session_.frameCount() + 10;
        return;
    }
    SceneReader reader(app->getScene());
    if (const std::vector<EditBox*> boxes = reader.typingBoxes(); !boxes.empty()) {
        if (trace_ && session_.frameCount() % 600 == 0)
            std::cout << "PLAYER waits on an edit box of " << SceneReader::screenOf(boxes.front()) << std::endl;
        if (!nameTyped_) {
            nameTyped_ = true;
            queueTyping(options_.playerName);
        }
        nextLook_ = session_.frameCount() + 30;
        return;
    }
    std::vector<SceneReader::Button> dialogs;
    std::vector<SceneReader::Button> hud;
    for (const SceneReader::Button& button : reader.clickableButtons())
        (button.layout.find("/hud/") != std::string::npos ? hud : dialogs).push_back(button);
    if (!dialogs.empty() && answerScreens(dialogs))
        return;
    VornhelmGameMgr* manager = getRunningGameMgr();
    IGameLevel* level = manager ? manager->currentLevel() : nullptr;
    if (auto* normal = dynamic_cast<GameLevel*>(level); normal && playBoard(normal, hud))
        return;
    if (level && level->asBonusLevel())
        noteRoundGems();
    if (level && level->asBonusLevel() && (playBonusCatches() || playBonusRound()))
        return;
    nextLook_ = session_.frameCount() + static_cast<uint64_t>(frames(4, 8));
}

bool GamePlayer::answerScreens(const std::vector<SceneReader::Button>& buttons)
{
    // The screen on top: the buttons of the first layout that offers any.
    const std::string layout = buttons.front().layout;
    std::vector<std::string> actions;
    for (const SceneReader::Button& button : buttons)
        if (button.layout == layout)
            actions.push_back(button.action);
    const std::string action = chooseAction(layout, actions);
    if (action.empty())
        return false;
    for (const SceneReader::Button& button : buttons)
        if (button.layout == layout && button.action == action) {
            queueClick(button.at, false, frames(12, 45));
            nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(20, 40));
            return true;
        }
    return false;
}

std::string GamePlayer::chooseAction(const std::string& layout, const std::vector<std::string>& actions)
{
    auto has = [&](const std::string& action) {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    auto pick = [&](std::initializer_list<const char*> preferred) -> std::string {
        for (const char* action : preferred)
            if (has(action))
                return action;
        return "";
    };
    const std::string file = fileOf(layout);
    if (file == "mainmenu.xml") {
        if (finished())
            return "";
        // After the story (on the title it ends on) a hero game follows.
        const bool storyOver = options_.heroAfterStory && gameStarted_ && titlesSeen_ >= 2;
        return options_.mode == RunOptions::Mode::Hero || storyOver ? pick({"startheromode"})
                                                                    : pick({"startstorymode"});
    }
    if (file == "asknewgame.xml") {
        // A saved game is continued when resuming, and after a game over
        // (the game then stands at the chapter's checkpoint).
        const bool resume = options_.resumed.has_value() || gameOvers_ > 0;
        if (options_.resumed && !resumeChecked_ && has("continuegame") && !offeredToContinue_) {
            offeredToContinue_ = true;
            std::cout << "PLAYER the game offers to continue" << std::endl;
        }
        return pick({resume ? "continuegame" : "newgame"});
    }
    if (file.rfind("askcontinue", 0) == 0) {
        ++continuesTaken_;
        return pick({"ok"});
    }
    if (file.rfind("gameover", 0) == 0) {
        const std::string action = pick({"gameoverpost", "ok"});
        // Posting puts the game's score into the high-score table of its mode.
        if (action == "gameoverpost" && !gameOversSeen_.empty())
            gameOversSeen_.back().posted = true;
        return action;
    }
    if (file == "quitconfirm.xml")
        return pick({"quitno"});
    if (file == "ingamequit.xml" || file == "endgame.xml")
        return pick({"no"});
    if (file == "ingamemenu.xml")
        return pick({"resumegame"});
    if (file == "options.xml")
        return pick({"optionsDone"});
    if (file == "journal.xml" && layout.find("/menus/") == std::string::npos)
        return pick({"scrolldown", "ok"});
    // Hurrying a count is left to chance, as a player would.
    if (actions.size() == 1 && actions.front() == "hurry")
        return chance(0.02) ? "hurry" : "";
    return pick({"ok", "goon", "scrolldown", "resumegame"});
}

GamePlayer::Style GamePlayer::styleOfAttempt(const std::string& level)
{
    // A collector plays as a greedy player does, and waits for special cells.
    const Style base = options_.style == RunOptions::Style::Random ? Style::Random : Style::Greedy;
    idleSeconds_ = 0.0f;
    if (heroGame_) {
        // Lost to the sun, then played; again lost: continues and a game
        // over. From the checkpoint on every attempt is played.
        if (gameOvers_ > 0)
            return base;
        const int attempt = attempts_;  // attempts before this one
        return attempt % 2 == 0 ? Style::Idle : base;
    }
    // The story: now and then the player stops to look at the board for a
    // while, the path-length meter draining meanwhile; the board stands
    // settled and the level drops its special cells by the clock, which the
    // player then reaches for.
    pauseFrom_ = 0;
    if (chance(kPauseChance)) {
        pauseFrom_ = session_.frameCount() + static_cast<uint64_t>(frames(20 * 60, 120 * 60));
        pauseFrames_ = static_cast<uint64_t>(frames(25 * 60, 50 * 60));
    }
    // One level starts with an idle stretch.
    if (!idleStretchDone_ && (chance(0.25) || level == "l2c")) {
        idleStretchDone_ = true;
        idleSeconds_ = static_cast<float>(frames(20, 45));
        return Style::Idle;
    }
    return base;
}

bool GamePlayer::playBoard(GameLevel* level, const std::vector<SceneReader::Button>& hudButtons)
{
    GameLevel::LevelState* state = level->getCurrentState();
    const std::string name = state ? state->getName() : "";
    BoardReader board(level);
    if (name == "ClickFrenzy") {
        // Each cell once while the frenzy lasts: a frenzy that pays every
        // cell of the board is a perfect one.
        if (auto at = board.randomCell(random_, frenzyClicked_)) {
            if (const IPot* pot = board.potAt(*at))
                frenzyClicked_.insert(pot);
            queueClick(*at, chance(0.5), frames(1, 3));
            nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(3, 8));
            ++boardClicks_;
            return true;
        }
        return false;
    }
    if (name != "Play")
        return false;
    if (pauseFrom_ != 0 && session_.frameCount() >= pauseFrom_) {
        if (session_.frameCount() < pauseFrom_ + pauseFrames_)
            return true;
        pauseFrom_ = 0;
        std::cout << "PLAYER ends a pause of " << pauseFrames_ / 60 << " s" << std::endl;
    }
    if (attemptStyle_ == Style::Idle) {
        const float idle = static_cast<float>(session_.frameCount() - attemptStart_) * GameSession::kFrameTime;
        if (idleSeconds_ <= 0.0f || idle < idleSeconds_)
            return true;
        attemptStyle_ = Style::Greedy;
        std::cout << "PLAYER ends its idle stretch after " << static_cast<int>(idle) << " s" << std::endl;
    }
    if (attemptStyle_ == Style::Greedy && waitsForSpecials(board))
        return true;
    if (attemptStyle_ == Style::Greedy && frenzyWanted()) {
        for (const SceneReader::Button& button : hudButtons)
            if (button.action == "clickfrenzy" && button.name == "button_ready") {
                queueClick(button.at, false, frames(10, 30));
                nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(10, 20));
                return true;
            }
    }
    std::optional<BoardReader::Turn> turn;
    // A spinner that turns by itself is stopped first, now and then, so
    // that a way may pass through it.
    if (attemptStyle_ == Style::Greedy && chance(0.5))
        turn = board.spinnerToStop();
    // A way through a creature first: a finished network catches it.
    if (!turn && attemptStyle_ == Style::Greedy)
        turn = board.plannedTurnThroughCreature(random_);
    if (!turn && attemptStyle_ == Style::Greedy) {
        turn = board.plannedTurn(random_);
        if (turn) {
            noPlanSince_ = 0;
        } else {
            // No turns at all join two endpoints of a colour: a board that
            // stays so no longer lets the level be won.
            if (noPlanSince_ == 0)
                noPlanSince_ = session_.frameCount();
            // Stuck, the player lets the board stand now and then: settled,
            // it gets special cells by the level's clock, and a timed level's
            // sun moves on.
            const uint64_t stuck = session_.frameCount() - noPlanSince_;
            if (stuck > kStuckTryFrames &&
                (stuck - kStuckTryFrames) % (kStuckWaitFrames + kStuckTryFrames) < kStuckWaitFrames)
                return true;
            if (stuck > kNoPlanFrames) {
                fail(standstillReport(level, board));
                return true;
            }
            turn = board.greedyTurn(random_);
        }
    }
    if (!turn || attemptStyle_ == Style::Random || chance(0.03))
        turn = board.randomTurn(random_);
    if (!turn)
        return false;
    if (trace_) {
        std::cout << "PLAYER TURN frame " << session_.frameCount() << ": " << turn->what << " by " << turn->clicks
                  << " (gain " << turn->gain << ") at " << turn->at.x << "," << turn->at.y
                  << "; board:" << board.text(true) << std::endl;
    }
    const bool right = turn->clicks > 0;
    for (int i = 0; i < std::abs(turn->clicks); ++i) {
        queueClick(turn->at, right, i == 0 ? frames(6, 18) : frames(3, 8));
        ++boardClicks_;
    }
    nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(8, 20));
    return true;
}

std::string GamePlayer::standstillReport(GameLevel* level, const BoardReader& board)
{
    // What held the board: too few endpoints to join, cells or networks
    // that never finish, or endpoints no turn of the cells joins.
    const GameLevelClass* levelClass = level->getDataClass();
    const std::size_t desired = levelClass ? static_cast<std::size_t>(levelClass->desiredEndpoints) : 2u;
    std::string why = "no turns of the cells on the board join two endpoints of a colour";
    if (level->energyCells.size() < desired)
        why = "the board has " + std::to_string(level->energyCells.size()) + " of its " + std::to_string(desired) +
              " endpoints";
    else if (level->hasPendingCells() || level->unlockProcessors.hasActive())
        why = "the board stays busy";
    return "for " + std::to_string(kNoPlanFrames / 3600) + " minutes " + why +
           ", and nothing else changed it; " + LevelBoardReport::describe(*level) +
           "; the board (column,row:sides, * lit, ! fixed, E endpoint):" + board.text(false);
}

bool GamePlayer::levelDropsCreatures(const std::string& chapter, const std::string& level)
{
    const GameLevelClass* levelClass = GameChecks::levelClassInData(chapter, level);
    RefPtr<DataSet> top = getDataSetStack().getTop();
    if (!levelClass || !top)
        return false;
    for (const auto& [name, poolClass] : levelClass->cellSpawningPools) {
        auto* pool = dynamic_cast<CellSpawningPoolClass*>(top->findItem(dataItemKey<CellSpawningPoolClass>(poolClass)));
        for (const std::string& kind : testsupport::poolCellClasses(pool))
            if (auto* cell = dynamic_cast<CellClass*>(top->findItem(dataItemKey<CellClass>(kind)));
                cell && !cell->pathTags.empty())
                return true;
    }
    return false;
}

bool GamePlayer::waitsForSpecials(const BoardReader& board)
{
    if (options_.style != RunOptions::Style::Collector || !attemptDropsCreatures_)
        return false;
    const std::vector<BoardReader::Pot>& pots = board.pots();
    if (std::any_of(pots.begin(), pots.end(), [](const BoardReader::Pot& pot) { return pot.creature; })) {
        collectWaitFrom_ = 0;
        return false;
    }
    const uint64_t now = session_.frameCount();
    if (collectWaitFrom_ == 0)
        collectWaitFrom_ = now;
    // A while standing, then a while of play, and so on.
    const uint64_t since = now - collectWaitFrom_;
    if (since >= kCollectWaitFrames + kCollectPlayFrames)
        collectWaitFrom_ = 0;
    return since < kCollectWaitFrames;
}

bool GamePlayer::frenzyWanted() const
{
    if (!attemptPatient_)
        return true;
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* hud = manager ? dynamic_cast<VornhelmHUD*>(manager->hud.get()) : nullptr;
    ClickFrenzyMeter* meter = hud ? hud->getClickFrenzyMeter() : nullptr;
    return meter && meter->isFull() && overflowStars_ > overflowStarsBefore_;
}

bool GamePlayer::roundWithCare() const
{
    return !heroGame_ && bonusRounds_ == 1 && !options_.loseFirstRound;
}

BonusLevel* GamePlayer::roundInPlay() const
{
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* round = dynamic_cast<BonusLevel*>(manager ? manager->currentLevel() : nullptr);
    return round && round->getSequence() && round->getCurrentState() == round->playingState.get() ? round : nullptr;
}

bool GamePlayer::playBonusCatches()
{
    BonusLevel* round = roundInPlay();
    BonusLevelThingySequence* sequence = round ? round->getSequence() : nullptr;
    // A round lost on purpose takes nothing, not even an ember.
    if (!sequence || roundLetGo_ == kLetGoAll)
        return false;
    struct Seen {
        engine::Vector2<float> at;
        float radius;
        uint64_t tag;
    };
    std::vector<Seen> gems;
    std::vector<Seen> embers;
    for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies()) {
        const BonusLevelThingyClass* definition = thingy->getDefinition();
        if (!definition || definition->changeToOnClick.empty() || thingy->isClicked() || thingy->isFinished() ||
            thingy->getFlight())
            continue;
        const engine::Vector2<float> at = thingy->getSceneItem()->getWorldPosition();
        if (round->isInPlayArea(at) && !gemsLetGo_.count(thingy->getIdentityTag()))
            (definition->nasty ? embers : gems).push_back({at, definition->clickRadius, thingy->getIdentityTag()});
    }
    auto within = [](const Seen& seen, engine::Vector2<float> at) {
        return std::hypot(seen.at.x - at.x, seen.at.y - at.y) <= seen.radius;
    };
    auto click = [&](engine::Vector2<float> at) {
        queueClick({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))}, false, 0);
        nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(6, 16));
    };
    // Once in a run the player's click slips onto an ember, which costs it a
    // gem, but not in a round played with care.
    if (!emberSlipped_ && !roundWithCare() && !embers.empty()) {
        emberSlipped_ = true;
        std::cout << "PLAYER clicks an ember" << std::endl;
        click(embers.front().at);
        return true;
    }
    // Where gems pass within one click of a point, one click takes them all.
    std::optional<engine::Vector2<float>> best;
    int most = 1;
    for (std::size_t i = 0; i < gems.size(); ++i)
        for (std::size_t j = i; j < gems.size(); ++j) {
            const engine::Vector2<float> at((gems[i].at.x + gems[j].at.x) / 2.0f, (gems[i].at.y + gems[j].at.y) / 2.0f);
            if (!round->isInPlayArea(at) || std::any_of(embers.begin(), embers.end(), [&](const Seen& ember) {
                    return std::hypot(ember.at.x - at.x, ember.at.y - at.y) <= std::max(kClearOfNasty, ember.radius);
                }))
                continue;
            const int hits = static_cast<int>(
                std::count_if(gems.begin(), gems.end(), [&](const Seen& gem) { return within(gem, at); }));
            if (hits > most) {
                most = hits;
                best = at;
            }
        }
    mostGemsInAClick_ = std::max(mostGemsInAClick_, most);
    if (!best)
        return false;
    std::cout << "PLAYER takes " << most << " gems at one click" << std::endl;
    for (const Seen& gem : gems)
        if (within(gem, *best))
            gemsTaken_.insert(gem.tag);
    click(*best);
    return true;
}

GamePlayer::Reach GamePlayer::reachOf(BonusLevel& round, BonusLevelThingy& gem)
{
    const BonusLevelThingyClass* definition = gem.getDefinition();
    BonusLevelThingySequence* sequence = round.getSequence();
    if (!definition || !sequence || definition->nasty || definition->changeToOnClick.empty() || gem.isClicked() ||
        gem.isFinished() || gem.getFlight())
        return Reach::Gone;
    // The click lands on the pixel under the gem.
    const engine::Vector2<float> at = gem.getSceneItem()->getWorldPosition();
    const engine::Vector2<float> click(static_cast<float>(std::lround(at.x)), static_cast<float>(std::lround(at.y)));
    if (!round.isInPlayArea(click))
        return Reach::OutOfPlayArea;
    for (const RefPtr<BonusLevelThingy>& other : sequence->getLiveThingies()) {
        const BonusLevelThingyClass* kind = other->getDefinition();
        if (!kind || !kind->nasty || other->getFlight())
            continue;
        const engine::Vector2<float> there = other->getSceneItem()->getWorldPosition();
        if (std::hypot(there.x - click.x, there.y - click.y) <= std::max(kClearOfNasty, kind->clickRadius))
            return Reach::NearEmber;
    }
    return Reach::InReach;
}

void GamePlayer::noteRoundGems()
{
    BonusLevel* round = roundInPlay();
    if (!round)
        return;
    for (const RefPtr<BonusLevelThingy>& thingy : round->getSequence()->getLiveThingies()) {
        const BonusLevelThingyClass* definition = thingy->getDefinition();
        // The gems the round counts, not the catches they turn into.
        if (!definition || definition->nasty || !definition->incItemCount || definition->parabolic)
            continue;
        const Reach reach = reachOf(*round, *thingy);
        const uint64_t tag = thingy->getIdentityTag();
        auto [seen, added] = roundGems_.emplace(tag, reach);
        const bool firstInReach = reach == Reach::InReach && (added || seen->second != Reach::InReach);
        if (!added && reach != Reach::Gone && (seen->second == Reach::Gone || reach > seen->second))
            seen->second = reach;
        // Some gems get away, as they would from a player (more in a round
        // played off form), but in a round played with care: the player
        // makes up its mind as a gem first comes into reach, and aims no
        // click at it then, alone or with others.
        if (firstInReach && roundLetGo_ > 0.0 && chance(roundLetGo_)) {
            gemsLetGo_.insert(tag);
            ++thingiesMissed_;
        }
    }
}

std::string GamePlayer::roundGemsText() const
{
    int taken = 0;
    int letGo = 0;
    int outOfArea = 0;
    int nearEmber = 0;
    int notLookedAt = 0;
    for (const auto& [tag, reach] : roundGems_) {
        if (gemsTaken_.count(tag))
            ++taken;
        else if (gemsLetGo_.count(tag))
            ++letGo;
        else if (reach == Reach::InReach)
            ++notLookedAt;
        else if (reach == Reach::NearEmber)
            ++nearEmber;
        else
            ++outOfArea;
    }
    const char* form = roundLetGo_ == 0.0             ? "with care"
                       : roundLetGo_ == kLetGoAll     ? "to lose"
                       : roundLetGo_ == kLetGoOffForm ? "off form"
                                                      : "in form";
    BonusLevel* round = dynamic_cast<BonusLevel*>(getRunningGameMgr() ? getRunningGameMgr()->currentLevel() : nullptr);
    BonusLevelThingySequence* sequence = round ? round->getSequence() : nullptr;
    const std::string counted = sequence ? "the round counts " + std::to_string(sequence->getClickedCount()) +
                                               " of " + std::to_string(sequence->getTotalCount()) + " gems, "
                                         : std::string();
    return "played " + std::string(form) + ": " + counted + "the player's looks saw " +
           std::to_string(roundGems_.size()) + ": taken " + std::to_string(taken) + ", let go " +
           std::to_string(letGo) + ", never tried " + std::to_string(outOfArea + nearEmber + notLookedAt) +
           " (never in the play area " + std::to_string(outOfArea) + ", there only near an ember " +
           std::to_string(nearEmber) + ", in reach but not clicked " + std::to_string(notLookedAt) + ")";
}

bool GamePlayer::playBonusRound()
{
    BonusLevel* round = roundInPlay();
    BonusLevelThingySequence* sequence = round ? round->getSequence() : nullptr;
    if (!sequence)
        return false;
    for (const RefPtr<BonusLevelThingy>& thingy : sequence->getLiveThingies()) {
        const uint64_t tag = thingy->getIdentityTag();
        if (thingiesLeft_.count(tag) || gemsLetGo_.count(tag) || reachOf(*round, *thingy) != Reach::InReach)
            continue;
        thingiesLeft_.insert(tag);
        // Where the gem is now: the click comes before the next frame moves it.
        const engine::Vector2<float> at = thingy->getSceneItem()->getWorldPosition();
        queueClick({static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))}, false, 0);
        gemsTaken_.insert(thingy->getIdentityTag());
        ++thingiesClicked_;
        nextLook_ = inputs_.back().frame + static_cast<uint64_t>(frames(6, 16));
        return true;
    }
    return false;
}

// --- the end of a run -----------------------------------------------------------------------------

bool GamePlayer::checkResumed()
{
    // Checked once the resumed chapter shows its intro, the HUD at rest.
    VornhelmGameMgr* manager = getRunningGameMgr();
    auto* chapter = manager ? dynamic_cast<VornhelmChapter*>(manager->chapter.get()) : nullptr;
    if (!chapter || states_.stateOf("chapter " + chapter->getName()) != "PreChapter")
        return true;
    int score = 0;
    int continues = 0;
    int stars = 0;
    if (!checks_.shownProgress(score, continues, stars))
        return true;
    const std::string shown = std::to_string(score) + "/" + std::to_string(continues) + "/" + std::to_string(stars);
    if (shown != resumeShown_) {
        resumeShown_ = shown;
        resumeShownSince_ = session_.frameCount();
    }
    if (session_.frameCount() - resumeShownSince_ < kResumeSteadyFrames)
        return true;
    resumeChecked_ = true;
    RunOptions::Resumed expected = *options_.resumed;
    if (offeredToContinue_ != expected.offered) {
        fail(expected.offered ? "the fresh game did not offer to continue the saved game"
                              : "the fresh game offered to continue a game killed before its first continue point");
        return false;
    }
    if (!expected.offered) {
        // A new game: the first chapter at its first level, nothing booked.
        const std::vector<std::string>* chapters = manager->dataClass ? &manager->dataClass->chapterProgression : nullptr;
        expected = RunOptions::Resumed();
        expected.continues = 1;
        expected.chapter = chapters && !chapters->empty() ? chapters->front() : std::string();
        expected.offered = false;
    }
    // The game's objects: its progress and the chapter's place in its list.
    std::string wrong;
    const GameProgress& progress = manager->progress;
    if (progress.score != expected.score)
        wrong += " score " + std::to_string(progress.score) + " (the store held " + std::to_string(expected.score) + ")";
    if (progress.continues != expected.continues)
        wrong += " continues " + std::to_string(progress.continues) + " (held " + std::to_string(expected.continues) + ")";
    if (progress.stars != expected.stars)
        wrong += " stars " + std::to_string(progress.stars) + " (held " + std::to_string(expected.stars) + ")";
    if (chapter->getName() != expected.chapter)
        wrong += " chapter " + chapter->getName() + " (held " + expected.chapter + ")";
    const std::size_t heldAt = listIndexOfSavedLevel(chapter->levelList(), expected.level);
    if (chapter->cursor != heldAt)
        wrong += " level " + levelEntryText(chapter->levelList(), chapter->cursor) + " (held \"" + expected.level +
                 "\", entry " + std::to_string(heldAt) + " of the chapter's list)";
    // The HUD.
    if (score != scoreAsShown(expected.score))
        wrong += " on the HUD score " + std::to_string(score);
    if (continues != expected.continues)
        wrong += " on the HUD continues " + std::to_string(continues);
    if (stars != expected.stars)
        wrong += " on the meter stars " + std::to_string(stars);
    if (!wrong.empty()) {
        fail(std::string("the ") + (expected.offered ? "resumed" : "new") + " game stands at" + wrong);
        return false;
    }
    std::cout << "PLAYER the " << (expected.offered ? "resumed" : "new") << " game stands at what the store held: score "
              << expected.score << ", continues " << expected.continues << ", stars " << expected.stars << ", chapter "
              << expected.chapter << " at " << levelEntryText(chapter->levelList(), chapter->cursor) << std::endl;
    if (reports_)
        reports_->resumed();
    return true;
}

void GamePlayer::verifyEnd()
{
    // An interruption run's course is checked by the process that kills it.
    if (options_.heroAfterStory)
        return;
    if (options_.mode == RunOptions::Mode::Hero) {
        // The hero game's end (a game over and the restart from the
        // checkpoint are its condition): levels lost against the sun and a
        // continue taken on the way, and each game over's score in the timed
        // high-score table when the table takes it.
        if (levelsLost_ == 0 || continuesTaken_ == 0)
            fail("the hero game ended with " + std::to_string(levelsLost_) + " levels lost and " +
                 std::to_string(continuesTaken_) + " continues taken");
        // A game over posts its score when the timed table takes it (a game
        // over before any level was won may have too few points), and then
        // the table holds it.
        const std::vector<int> timed = StoreReader::highScoresOf(checks_.gameKey(), checks_.playerName(), false);
        for (const GameOverSeen& over : gameOversSeen_) {
            const std::string what = "the hero game's game over with the score " + std::to_string(over.score);
            if (over.taken && !over.posted)
                fail(what + ", which the timed high-score table takes (" + over.table + "), posted no score to it");
            else if (!over.taken && over.posted)
                fail(what + " posted it to the timed high-score table, which does not take it (" + over.table + ")");
            else if (over.posted &&
                     std::find(timed.begin(), timed.end(), scoreAsShown(over.score)) == timed.end())
                fail("the timed high-score table holds no entry of " + checks_.playerName() + " with the score " +
                     std::to_string(over.score) + " (shown as " + std::to_string(scoreAsShown(over.score)) +
                     ") its game over posted");
            else
                std::cout << "PLAYER " << what << (over.posted ? " posted it" : " posted nothing") << ": the timed "
                          << "high-score table " << (over.taken ? "takes" : "does not take") << " it ("
                          << over.table << ")" << std::endl;
        }
        return;
    }
    if (options_.stopAfterResume)
        return;
    // The story's end: every level won (its levels have no clock to lose
    // against), the bonus round played (a round lost returns in the next
    // chapter), hero mode unlocked, the score in the untimed table.
    if (levelsLost_ > 0 || levelsWon_ == 0)
        fail("the story ended with " + std::to_string(levelsWon_) + " levels won and " +
             std::to_string(levelsLost_) + " lost");
    // The levels concluded are those the data gives, in order (a game
    // resumed in this process began its story in another).
    if (course_ && !options_.resumed) {
        if (auto fault = course_->verifyEnd())
            fail(*fault);
        else
            std::cout << "PLAYER the story concluded its data's " << course_->expected().size() << " levels, "
                      << course_->bonusRoundsPlayed() << " of them bonus rounds: " << course_->roundsText()
                      << std::endl;
    }
    const StoreReader::SavedGame saved = StoreReader::read(checks_.gameKey(), checks_.playerName(), "storymode");
    if (!saved.heroModeUnlocked)
        fail("the story ended without hero mode unlocked in the store");
    const std::vector<int> scores = StoreReader::highScoresOf(checks_.gameKey(), checks_.playerName(), true);
    // The score book keeps the score as the HUD shows it, rounded up to tens.
    if (std::find(scores.begin(), scores.end(), scoreAsShown(lastGameScore_)) == scores.end())
        fail("the untimed high-score table holds no entry of " + checks_.playerName() + " with the story's score " +
             std::to_string(lastGameScore_) + " (shown as " + std::to_string(scoreAsShown(lastGameScore_)) + ")");
}

bool GamePlayer::finished()
{
    if (options_.stopAfterResume)
        return resumeChecked_;
    if (options_.heroAfterStory)
        return heroLevelsEnded_ > 0;
    VornhelmApp* app = session_.app();
    if (options_.mode == RunOptions::Mode::Hero)
        // The run ends as a level is done, its board still fading out: the
        // game then shuts down with a level that only its fade holds, which
        // must go with it (the sanitizer build's leak check sees to that).
        // A random hero ends with the level restarted from the checkpoint; a
        // greedy one plays on from the checkpoint, from game over to game
        // over, until it has played a level of the second chapter (or the
        // level of it the run names).
        return options_.style == RunOptions::Style::Random ? restartedLevelDone_
               : options_.heroUntilLevel.empty()           ? secondChapterLevelDone_
                                                           : heroUntilLevelDone_;
    // The story ends on the title once the game is over.
    return gameStarted_ && titlesSeen_ >= 2 && app && !app->getGameMode();
}

} // namespace player
