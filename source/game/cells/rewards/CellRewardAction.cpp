#include "source/game/cells/rewards/CellRewardAction.h"

#include "source/data/CellRewardActionClass.h"
#include "source/game/cells/rewards/CoinPopRewardAction.h"
#include "source/game/cells/rewards/FrenzyLightningRewardAction.h"
#include "source/game/cells/rewards/LightningRewardAction.h"
#include "source/game/cells/rewards/StarRewardAction.h"
#include "source/game/cells/rewards/TimeRewardAction.h"

RefPtr<CellRewardAction> createRewardAction(const CellRewardActionClass& entry)
{
    const std::string& word = entry.action;
    if (word == "popcoin")
        return RefPtr<CellRewardAction>(new CoinPopRewardAction(entry.params));
    if (word == "lightning")
        return RefPtr<CellRewardAction>(new LightningRewardAction(entry.params));
    if (word == "frenzylightning")
        return RefPtr<CellRewardAction>(new FrenzyLightningRewardAction(entry.params));
    if (word == "star")
        return RefPtr<CellRewardAction>(new StarRewardAction(entry.params));
    if (word == "time")
        return RefPtr<CellRewardAction>(new TimeRewardAction(entry.params));
    return nullptr;
}
