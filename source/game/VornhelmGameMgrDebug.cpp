// The game manager's debug keys (held Ctrl with debug actions allowed), the
// auto-play that throws and flips coins, and the debug spawning list.
#include "source/game/VornhelmGameMgr.h"

#include "engine/Random.h"
#include "resources/CoinFlip.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/VornhelmDebugManager.h"
#include "source/tools/VornhelmScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Virtual-key codes of the debug table.
constexpr int kKeyShift = 16;
// Only keys 1 and 3 are named, as the ends of a range: the default case turns any key from kKey1
// to kKey3 into a coin throw.
constexpr int kKey1 = 49;
constexpr int kKey3 = 51;
constexpr int kKeyA = 65;
constexpr int kKeyC = 67;
constexpr int kKeyD = 68;
constexpr int kKeyG = 71;
constexpr int kKeyJ = 74;
constexpr int kKeyN = 78;
constexpr int kKeyP = 80;
constexpr int kKeyS = 83;
constexpr int kKeyT = 84;
constexpr int kKeyV = 86;
constexpr int kKeyF10 = 121;

// The time scales A and S step through; the index stays for the whole run.
constexpr float kTimeScales[] = {0.01f, 0.03f, 0.0625f, 0.25f, 1.0f, 4.0f, 16.0f, 32.0f, 1000000.0f};
// The index of 1.0 in kTimeScales, the speed that S returns to while the debug modifier is held.
constexpr int kNormalSpeedIndex = 4;
constexpr int kLastTimeScaleIndex = static_cast<int>(std::size(kTimeScales)) - 1;
// One value for the whole process, not one per manager. A and S clamp it to
// 0..kLastTimeScaleIndex, so stepping down from 0.01 or up from 1000000 leaves it where it is.
int g_timeScaleIndex = kNormalSpeedIndex;

// Auto-play never runs more than this many throws in one frame.
constexpr int kMaxAutoPlayThrows = 1000;

// A stat name and the value that the G key passes to updateStat; the nine entries are sent in
// table order.
struct DebugStat {
    const char* name;
    float value;
};
constexpr DebugStat kDebugStats[] = {
    {"monsters", 5.0f},     {"time", 100.0f},       {"targettime", 110.0f},
    {"longestpath", 15.0f}, {"bonusblocks", 200.0f}, {"goldcoins", 80.0f},
    {"totalcoins", 90.0f},  {"totalbonusitems", 90.0f}, {"bonusitemsclicked", 80.0f},
};
// Indexed by key minus kKey1: key 1 throws copperCoinFlip with value 1, and key 3 throws
// goldCoinFlip with value 3.
constexpr const char* kCoinFlips[] = {"copperCoinFlip", "silverCoinFlip", "goldCoinFlip"};

// Returns a point with x drawn between x0 and x1 and y drawn between y0 and y1; x is drawn first.
engine::Vector2<float> randomPoint(float x0, float x1, float y0, float y1)
{
    const float x = engine::randomFloat(x0, x1);
    return {x, engine::randomFloat(y0, y1)};
}

// Returns false when there is no debug manager, so every modifier branch of the key table falls
// back to its plain meaning.
bool debugModifierDown()
{
    VornhelmDebugManager* debug = getVornhelmDebugManager();
    return debug && debug->isDebugModifierDown();
}

} // namespace

// onKeyDown hands keys here while debug actions are on. ctrlShift adds the debug modifier on top
// of that, which turns A into a no-op, S into a reset to normal speed, N into finishing the
// chapter, T off, and keys 1 to 3 into coin throws.
void VornhelmGameMgr::onDebugKeyDown(int key)
{
    const bool ctrlShift = debugModifierDown();
    IGameLevel* level = currentLevel();
    INormalGameLevel* normalLevel = level ? level->asNormalLevel() : nullptr;
    switch (key) {
    // Pressing Shift while coin auto-play (A) runs switches it to scale-coin flips (B); onKeyUp
    // switches it back when Shift is released.
    case kKeyShift:
        shiftDown = true;
        if (autoPlayA) {
            autoPlayA = false;
            autoPlayB = true;
        }
        break;
    case kKeySpace:
        // Restarts the throw ramp of updateDebugAutoPlay. Shift decides whether Space starts coin
        // throws (A) or scale-coin flips (B).
        autoPlayAccumulator = 1.0f;
        autoPlayA = !shiftDown;
        autoPlayB = shiftDown;
        break;
    case kKeyA:
        if (ctrlShift)
            break;
        g_timeScaleIndex = std::max(g_timeScaleIndex - 1, 0);
        timeScale = kTimeScales[g_timeScaleIndex];
        break;
    case kKeyS:
        // With the modifier, S snaps back to index 4 (speed 1.0). Without it, S steps up one entry
        // and stops at the last.
        g_timeScaleIndex = ctrlShift ? kNormalSpeedIndex : std::min(g_timeScaleIndex + 1, kLastTimeScaleIndex);
        timeScale = kTimeScales[g_timeScaleIndex];
        break;
    case kKeyD:
        if (!shiftDown)
            fireEvents("ctrldevent", randomPoint(200.0f, 800.0f, 100.0f, 600.0f), 0, std::string());
        break;
    case kKeyG:
        for (const DebugStat& stat : kDebugStats)
            updateStat(stat.name, stat.value);
        break;
    case kKeyJ:
        if (normalLevel)
            normalLevel->onNetworkUnlocked();
        break;
    case kKeyP:
        if (normalLevel)
            normalLevel->advancePathMeter();
        break;
    case kKeyN:
        if (ctrlShift) {
            if (chapter)
                chapter->finishChapterNow();
        } else if (normalLevel) {
            // Throws as many debug coins as the HUD's coin goal; without a HUD the goal is 0 and
            // nothing is thrown.
            const int goal = hud ? hud->getCoinGoal() : 0;
            for (int i = 0; i < goal; ++i)
                spawnDebugCoin();
        } else if (chapter) {
            chapter->skip();
        }
        break;
    case kKeyT:
        if (!ctrlShift)
            addDebugStars();
        break;
    case kKeyV:
        if (chapter)
            chapter->toggleBuildingVisible();
        break;
    case kKeyC:
        coinScaleDebug = !coinScaleDebug;
        if (hud)
            hud->setCoinScaleDebug(coinScaleDebug);
        break;
    case kKeyF10:
        if (IVornhelmApp* app = getVornhelmApp())
            if (VornhelmScene* scene = app->getScene())
                scene->dumpTree(0);
        break;
    default:
        // Key 2 (code 50) gives index 1, so it throws silverCoinFlip with value 2. This needs both
        // the modifier and a HUD.
        if (key >= kKey1 && key <= kKey3 && ctrlShift && hud)
            hud->throwCoin(kCoinFlips[key - kKey1], key - kKey1 + 1, randomPoint(200.0f, 300.0f, 100.0f, 200.0f),
                           1.0f, std::string());
        break;
    }
}

void VornhelmGameMgr::onKeyUp(int key)
{
    if (key == kKeyShift) {
        shiftDown = false;
        if (autoPlayB) {
            autoPlayB = false;
            autoPlayA = true;
        }
    } else if (key == kKeySpace) {
        autoPlayAccumulator = 1.0f;
        autoPlayA = autoPlayB = false;
    }
}

// Flips are stepped even after auto-play stops, so flips already in the air finish; null entries
// are dropped as well.
void VornhelmGameMgr::updateDebugAutoPlay(float seconds)
{
    // The accumulator only grows while a mode runs, so the throws per frame ramp up. From 1.0, a
    // 0.5 s frame gives 1.5, and ceil makes that 2 throws; ten seconds later it is 11 throws per
    // frame, until the cap of 1000.
    if (autoPlayA || autoPlayB) {
        autoPlayAccumulator += seconds;
        const float started = std::ceil(autoPlayAccumulator);
        const int throws = started >= kMaxAutoPlayThrows ? kMaxAutoPlayThrows : static_cast<int>(started);
        for (int i = 0; i < throws; ++i) {
            if (autoPlayA)
                spawnDebugCoin();
            else
                flipDebugScaleCoin();
        }
    }
    // The owner flies its flips; a landed one goes.
    debugFlips.remove_if([seconds](const RefPtr<CoinFlip>& flip) { return !flip || flip->update(seconds); });
}

std::pair<std::string, int> VornhelmGameMgr::pickRandomCoin()
{
    // With no data class or an empty table, this returns an empty animation name and value 0, and
    // spawnDebugCoin still throws that coin.
    if (!dataClass || dataClass->randomCoins.size() == 0)
        return {std::string(), 0};
    const RefPtr<VornhelmGameMgrClass::randcoin> coin = dataClass->randomCoins.pick();
    return coin ? std::make_pair(coin->anim, coin->value) : std::make_pair(std::string(), 0);
}

void VornhelmGameMgr::spawnDebugCoin()
{
    // The same coin goes to the level's board and to the HUD, each from its own random point.
    const auto [animation, value] = pickRandomCoin();
    IGameLevel* level = currentLevel();
    if (INormalGameLevel* normalLevel = level ? level->asNormalLevel() : nullptr)
        normalLevel->throwCoin(animation, value, randomPoint(100.0f, 600.0f, 200.0f, 800.0f));
    const engine::Vector2<float> start = randomPoint(100.0f, 600.0f, 200.0f, 800.0f);
    if (hud)
        hud->throwCoin(animation, value, start, 1.0f, std::string());
}

void VornhelmGameMgr::flipDebugScaleCoin()
{
    if (!hud)
        return;
    const engine::Vector2<float> target = randomPoint(0.0f, 600.0f, 100.0f, 800.0f);
    const float spin = engine::randomFloat(275.0f, 400.0f);
    // Only a flip that the HUD returns is kept; updateDebugAutoPlay steps it until it lands.
    if (CoinFlip* flip = hud->flipTopScaleCoin(target, spin))
        debugFlips.push_back(RefPtr<CoinFlip>(flip));
}

void VornhelmGameMgr::addDebugStars()
{
    // A star starts inside the box x 700..800, y 0..100, with a random scale from 1 to 3.
    const engine::Vector2<float> start = randomPoint(700.0f, 800.0f, 0.0f, 100.0f);
    const float scale = engine::randomFloat(1.0f, 3.0f);
    if (hud)
        hud->addStar(scale, 0.0f, start);
}

// Returns the entry at cursor and moves cursor on, wrapping around. With three entries, cursor 2
// returns the third entry and sets cursor to 0. An out-of-range cursor such as 7 or -1 is first
// clamped to 2 or 0. An empty list returns an empty string and leaves cursor unchanged.
std::string VornhelmGameMgr::nextDebugSpawnEntry(int& cursor)
{
    if (!dataClass || dataClass->debugCellClasses.empty())
        return std::string();
    const std::vector<std::string>& list = dataClass->debugCellClasses;
    const int last = static_cast<int>(list.size()) - 1;
    const int at = std::clamp(cursor, 0, last);
    cursor = at == last ? 0 : at + 1;
    return list[static_cast<std::size_t>(at)];
}
