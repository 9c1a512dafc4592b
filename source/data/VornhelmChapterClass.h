// The data class of a chapter of the campaign (the "chapter" element): its
// levels in play order, the datasets it loads, the layouts, music and journal
// pages around it, the building it funds, the statistics it books when it
// starts and the wreaths it earns by world points. Levels defined inside the
// element live in its private set.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/DataSet.h"
#include "source/data/IBaseDataClass.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class VornhelmChapterClass : public engine::Object, public IBaseDataClass {
public:
    ~VornhelmChapterClass() override = default;

    // A new chapter of this class (count 0), given the persisted key, or null.
    AbstractClassInstance* createInstance(void* argument) override;

    // The levels defined inside the element; null when there are none. A
    // derived chapter shares its base's until it defines levels of its own.
    RefPtr<DataSet> privateLevels;
    std::string chapterDataSet;
    std::string chapterPreDataSet;
    // Level names in play order; "__bonus" is a bonus-level slot.
    std::vector<std::string> levelProgression;
    std::string mapKeypoint;
    std::string introLayout;
    std::string outroLayout;
    std::string introBackgroundLayout;
    std::string buildingScript;
    std::string buildingLayout;
    std::string explicitSelectBonusLevel;
    float preChapterDelay = 0.01f;
    float minPostChapterDelay = 0.01f;
    std::vector<std::string> introJournalPages;
    std::vector<std::string> outroJournalPages;
    std::string outroMusic;
    std::string introMusic;
    // World points -> wreath image.
    std::map<int, std::string> wreathImages;
    std::set<int> wreathThresholds;
    bool unlockHeroMode = false;
    // The item's own name, never a base's.
    std::string chapterName;
    std::string description;
    // Stat name -> value booked when the chapter starts.
    std::map<std::string, float> autoStats;
};
