/*
 * Builds the reward test data. `addReward`, `addSequence` and `addRandom` each make a class, fill
 * it from their arguments, store it in `testData` under a key of its own type and the given name,
 * and return a raw pointer so the test can change it after it is stored. `addAction` stores
 * nothing in the dataset. It only appends an action class to a reward already made, so call
 * `addReward` first.
 */
#include "tests/source/game/cells/rewards/RewardFixture.h"

#include "source/data/CellRewardActionClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"

CellRewardClass* RewardFixture::addReward(const std::string& name)
{
    RefPtr<CellRewardClass> reward = new CellRewardClass;
    testData->addItem(dataItemKey<CellRewardClass>(name), reward);
    return reward.get();
}

// `prepare` chooses the preparing timeline or the giving one. `delay` goes into the time set and
// also keys the action list, so actions with equal delays keep the order in which they were added.
// The word is also written to the params under "action".
void RewardFixture::addAction(CellRewardClass* reward, bool prepare, float delay, const std::string& word,
                              const Entry& parameters)
{
    RefPtr<CellRewardActionClass> action = new CellRewardActionClass;
    action->action = word;
    action->params.set("action", word);
    for (const auto& [key, value] : parameters)
        action->params.set(key, value);
    (prepare ? reward->prepareTimes : reward->giveTimes).insert(delay);
    (prepare ? reward->prepareActions : reward->giveActions)[delay].push_back(action);
}

CellRewardSequenceClass* RewardFixture::addSequence(const std::string& name, const std::vector<std::string>& names)
{
    RefPtr<CellRewardSequenceClass> sequence = new CellRewardSequenceClass;
    sequence->sequence = names;
    testData->addItem(dataItemKey<CellRewardSequenceClass>(name), sequence);
    return sequence.get();
}

CellRewardRandomClass* RewardFixture::addRandom(const std::string& name,
                                                const std::vector<std::pair<std::string, float>>& entries)
{
    RefPtr<CellRewardRandomClass> random = new CellRewardRandomClass;
    for (const auto& [entry, weight] : entries)
        random->rewards.add(entry, weight);
    testData->addItem(dataItemKey<CellRewardRandomClass>(name), random);
    return random.get();
}
