// The data class of the world map (the "mapclass" element): its layout, the
// motion path the player's marker walks, the keypoints with their chapters,
// the timing of moves and building reveals, the marker's animations and
// sounds, the statues bonus levels trigger, and the layout components the
// map hides or shows.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "resources/Path.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/MapKeypointDesc.h"

#include <map>
#include <set>
#include <string>

class VornhelmMapClass : public engine::Object, public IBaseDataClass {
public:
    ~VornhelmMapClass() override = default;

    // A new world map of this class (count 0), given the persisted key, or null.
    AbstractClassInstance* createInstance(void* argument) override;

    // The item's name, for messages.
    std::string name;
    std::string layoutFile;
    float fadeTime = 1.0f;
    float preBuildDelay = 1.0f;
    float postBuildDelay = 1.0f;
    float preMoveDelay = 1.0f;
    float postMoveDelay = 1.0f;
    float moveSpeed = 100.0f;
    float midasBaseScale = 1.3f;
    float revealTime = 3.0f;
    std::string revealFx = "bonusFx";
    // Keypoint name -> keypoint.
    std::map<std::string, MapKeypointDesc> keypoints;
    // Untimed flag -> chapter name -> keypoint name.
    std::map<bool, std::map<std::string, std::string>> chapterKeypoints;
    std::string music;
    std::string midasAnim;
    std::string midasJumpAnim;
    std::string midasDoubleJumpAnim;
    std::string buildingSound;
    std::string walkingSound;
    bool allowBuildingSelect = false;
    // The marker's path between keypoints; null for none.
    RefPtr<Path> spline;
    std::string buildingRevealedSound;
    // Statue attach name -> its position within its statue.
    std::map<std::string, int> statueRankIndex;
    // Bonus level -> the statue attach point it triggers.
    std::map<std::string, std::string> bonusLevelStatueAttach;
    // Statue attach name -> the other attach names of its statue.
    std::map<std::string, std::set<std::string>> statueSiblings;
    std::set<std::string> hiddenComponents;
    std::set<std::string> shownComponents;
};
