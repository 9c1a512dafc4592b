// The start-up check of the loaded game data: every layout that the loaded
// classes and the game's fixed paths name holds the items the code needs
// (RequiredLayoutItems), every quote's game string has text, every coin clip
// has the frames the coin scale shows, every map class has its motion path,
// every statistic that cells, rewards, unlock processors, chapters and
// statistics screens name exists in the game statistics "std", every level a
// chapter's list and every bonus level a game's list names exists, every
// level a chapter plays (and every bonus level that may fill its bonus slot)
// names a tier of the chapter's building, and every reward action's word is
// one the game makes an action of. The first
// lack is a fatal error naming the file or class and the item, so broken
// data stops before the title rather than in the middle of play. Each
// layout is parsed once and nothing is built.
#pragma once

#include "source/game/RequiredLayoutItems.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class DataSet;
class LayoutItemScan;

class LoadValidator {
public:
    // A building layout of this name is its chapter's.
    static constexpr const char* kChapterBuildingLayout = "__chapter";
    // The statistics every named one must be part of.
    static constexpr const char* kGameStats = "std";

    // set: the loaded data, its parents below it. loadingLayout: the app
    // class's "loadingscreenlayout", read from loose files when loadingLoose
    // (with an archive mounted it lies beside it, shown before its data).
    LoadValidator(DataSet* set, std::string loadingLayout, bool loadingLoose);
    ~LoadValidator();

    // Every check; returns only when the data passes. Logs the time taken.
    void run();

    void checkLayouts();
    void checkQuotes();
    void checkCoinClips();
    void checkMapPaths();
    void checkStatistics();
    void checkLevelNames();
    void checkBuildingTiers();
    void checkRewardActions();

private:
    // A data-keyed row's values: (key, value) pairs, a key repeated for each
    // value it has in the class.
    using DataKeys = std::vector<std::pair<std::string, std::string>>;

    // Checks the user's rows against the layout; numbered rows run from 0 to
    // numbered - 1. An empty file name is no layout (the class has none).
    void require(const std::string& file, RequiredLayoutItems::User user, const std::string& className,
                 const DataKeys& dataKeys = {}, int numbered = 0);
    const LayoutItemScan& scan(const std::string& file, bool looseOnly = false);
    void checkStat(const char* what, const std::string& owner, const std::string& stat);

    // Calls visit(name, T&) for every item of data class T in the set's chain.
    template <class T, class Visit>
    void forEach(Visit visit);

    DataSet* set_;
    std::string loadingLayout_;
    bool loadingLoose_;
    bool setsGathered_ = false;
    std::vector<DataSet*> sets_;  // the loaded set, then each chapter's own
    std::map<std::string, std::unique_ptr<LayoutItemScan>> scans_;
    std::set<std::string> stats_;
};
