// What the campaign's games can pay and fire, followed from their levels
// down: the cells each level can show (its board, pools, spawners, limiters
// and meter, and what those cells become or let out), the rewards those
// cells pay and the rewards, sequences and random rewards those name; the
// scoring events of the rewards, the cells' unlock processors, the levels'
// meters, the chapters' buildings and statistics pages, the bonus levels and
// their thingies, the HUD and its timer and frenzy meter, the game's own
// fixed events, and the sub-events of each event reached. The walk only
// reads the data: it draws no random numbers and makes nothing, so the
// running game may use it too.
#pragma once

#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

class GameLevelClass;
class VornhelmChapterClass;
class VornhelmGameMgrClass;

namespace testsupport {

class CampaignReach {
public:
    explicit CampaignReach(DataSet& top) : top_(top) {}

    // Follows every game class of the data.
    void followGames();

    // The names of every item of class T in the data.
    template <class T>
    std::map<std::string, T*> items()
    {
        std::map<std::string, T*> found;
        const std::string prefix = dataClassTypeName<T>() + " / ";
        top_.visitItems(prefix, [&](const std::string& key, IBaseDataItem* item) {
            if (T* typed = dynamic_cast<T*>(item))
                found.emplace(key.substr(prefix.size()), typed);
        });
        return found;
    }

    // Every reward the data defines (rewards, reward sequences and random
    // rewards) and every scoring event, lower-cased.
    std::set<std::string> definedRewards();
    std::set<std::string> definedEvents();

    // What the walk reached, lower-cased.
    std::set<std::string> cells;
    std::set<std::string> rewards;
    std::set<std::string> events;
    // Where each level's chain went wrong ("" when it did not).
    std::vector<std::string> problems;

private:
    template <class T>
    T* find(const std::string& name, DataSet* set = nullptr)
    {
        return dynamic_cast<T*>((set ? *set : top_).findItem(dataItemKey<T>(name)));
    }

    void addEvents(const std::string& list);
    void addCell(const std::string& name);
    void addReward(const std::string& name);
    void addPool(const std::string& poolClass);
    void followGame(VornhelmGameMgrClass& game);
    void followChapter(VornhelmChapterClass& chapter);
    void followLevel(GameLevelClass& level, DataSet& levels);
    void followCells();
    void followRewards();
    void followEvents();

    DataSet& top_;
    std::deque<std::string> cellQueue_;
    std::deque<std::string> rewardQueue_;
    std::deque<std::string> eventQueue_;
};

} // namespace testsupport
