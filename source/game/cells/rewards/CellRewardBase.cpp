/*
 * Maps the extra flag to a layer set name kept in function statics.
 */
#include "source/game/cells/rewards/CellRewardBase.h"

const std::string& CellRewardBase::getLayerSetName() const
{
    static const std::string extra = "extra";
    static const std::string primary = "primary";
    return isExtra_ ? extra : primary;
}
