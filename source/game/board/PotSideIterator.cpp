/*
 * Returns the neighbouring pot across the current side, or null.
 */
#include "source/game/board/PotSideIterator.h"

#include "source/game/board/IPot.h"

IPot* PotSideIterator::getNeighbour() const
{
    return pot_ && side_.isValid() ? pot_->getNeighbour(side_) : nullptr;
}
