/*
 * Binds each reward action word to a maker that builds its action kind from an entry's params, and
 * turns an entry into a typed action through those makers.
 */
#include "source/game/cells/rewards/CellRewardAction.h"

#include "source/data/CellRewardActionClass.h"
#include "source/data/RewardActionWords.h"
#include "source/game/cells/rewards/CoinPopRewardAction.h"
#include "source/game/cells/rewards/FrenzyLightningRewardAction.h"
#include "source/game/cells/rewards/LightningRewardAction.h"
#include "source/game/cells/rewards/StarRewardAction.h"
#include "source/game/cells/rewards/TimeRewardAction.h"

namespace {

template <class TAction>
void fillMaker(const char* word)
{
    // The action keeps a reference to entry.params, so the entry has to outlive the action.
    RewardActionWords::fill(word, [](const CellRewardActionClass& entry) -> engine::Object* {
        return new TAction(entry.params);
    });
}

} // namespace

void registerRewardActionMakers()
{
    fillMaker<CoinPopRewardAction>("popcoin");
    fillMaker<LightningRewardAction>("lightning");
    fillMaker<FrenzyLightningRewardAction>("frenzylightning");
    fillMaker<StarRewardAction>("star");
    fillMaker<TimeRewardAction>("time");
    // Runs after all five fills, so only words outside these five can be left without a maker.
    RewardActionWords::requireEveryMaker("registerRewardFactories");
}

RefPtr<CellRewardAction> createRewardAction(const CellRewardActionClass& entry)
{
    const RefPtr<engine::Object> made = RewardActionWords::make(entry);
    // A word with no maker, or a made object that is not a CellRewardAction, gives null.
    return RefPtr<CellRewardAction>(dynamic_cast<CellRewardAction*>(made.get()));
}
