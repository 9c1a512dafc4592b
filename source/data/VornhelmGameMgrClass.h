// The data class of the game manager (the "gameoptions" element): how one
// game runs: its dataset, chapters and bonus levels in play order, delays,
// splat files, HUD, map and journal classes, the growing star, continue
// thresholds, in-game menus, and the debug coins and cells. A game mode names
// one per difficulty. A derived item ("baseclass") starts as a copy of its
// base. createInstance hands the persisted key on.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/WeightedList.h"
#include "source/data/IBaseDataClass.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Params;
}

class VornhelmGameMgrClass : public engine::Object, public IBaseDataClass {
public:
    // One coin kind of the debug coin throw.
    class randcoin : public engine::Object {
    public:
        randcoin(const std::string& anim, int value) : anim(anim), value(value) {}
        ~randcoin() override = default;

        std::string anim;  // the coin's animation
        int value;         // its worth
    };

    VornhelmGameMgrClass() = default;
    VornhelmGameMgrClass(const VornhelmGameMgrClass&) = default;
    VornhelmGameMgrClass& operator=(const VornhelmGameMgrClass&) = default;
    ~VornhelmGameMgrClass() override = default;

    // The game manager (count 0) bound to this class, keeping the key it was
    // given; null when the slot is empty or the object is not valid.
    AbstractClassInstance* createInstance(void* argument) override;

    // A "randcoin": added with its weight when it has an animation and a
    // value and weight above 0; anything else is skipped.
    void parseRandomCoin(const engine::Params& attributes);

    std::string dataset;  // a "datasetloader" run when a game starts
    std::vector<std::string> chapterProgression;
    std::vector<std::string> bonusLevelProgression;
    float preChapterDelay = 1.0f;
    float postChapterDelay = 1.0f;
    bool autoPauseOnBlur = true;
    bool tooltipsAllowed = true;
    std::set<std::string> splatsFiles;  // case kept; a derived item adds its own
    std::string hudClass = "std";
    std::string mapClass = "std";
    std::string journalClass = "std";
    std::string growStarImg;
    std::string growStarFx;
    std::string growStarSound;
    float growStarSpeedMult = 5.0f;
    // Score thresholds of the continues; past the last, its interval repeats.
    std::set<int> continuesAt{10000};
    std::string inGameMenuMusic;
    std::string inGameMenuLayout;
    std::string inGameQuitConfirmDialog;
    std::string endGameConfirmDialog;
    int totalWorldPointsAvailable = 100;
    WeightedList<RefPtr<randcoin>> randomCoins;  // coins shared with a derived item
    std::vector<std::string> debugCellClasses;
};
