#include "source/game/cells/rewards/FindReward.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "source/data/CellRewardRandomClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/cells/rewards/CellReward.h"
#include "source/game/cells/rewards/CellRewardSequence.h"

#include <set>

namespace {

// The names being resolved, for the whole program (main thread only).
std::set<std::string>& resolving()
{
    static std::set<std::string> names;
    return names;
}

// Holds a name in the resolving set for one lookup; it leaves the set when
// the lookup ends, also when a fatal error is thrown out of it.
class ResolvingName {
public:
    explicit ResolvingName(const std::string& name) : name_(name) { resolving().insert(name_); }
    ~ResolvingName() { resolving().erase(name_); }
    ResolvingName(const ResolvingName&) = delete;
    ResolvingName& operator=(const ResolvingName&) = delete;

private:
    std::string name_;
};

} // namespace

RefPtr<ICellReward> findReward(const std::string& name)
{
    if (resolving().count(name))
        engine::fatalError("CIRCULAR REFERENCE IN REWARD! \"%s\" encountered twice", name.c_str());
    const ResolvingName held(name);
    RefPtr<ICellReward> reward;
    {
        // Quiet while the kinds are tried; not while a picked name is
        // resolved, whose own failures are reported.
        DataErrorSuppression quiet;
        reward = instantiateClassAs<CellReward>(name);
        if (!reward)
            reward = instantiateClassAs<CellRewardSequence>(name);
    }
    if (!reward) {
        CellRewardRandomClass* random = nullptr;
        {
            DataErrorSuppression quiet;
            random = findDataItemAs<CellRewardRandomClass>(name);
        }
        const std::string picked = random ? random->rewards.pick() : std::string();
        if (!picked.empty()) {
            if (engine::Engine* engine = engine::getEngine())
                engine->log("REWARD %s PICKS %s\n", name.c_str(), picked.c_str());
            reward = findReward(picked);
        }
    }
    if (!reward)
        engine::fatalError("Could not find reward, rewardsequence or rewardrandom named \"%s\"!!!", name.c_str());
    return reward;
}
