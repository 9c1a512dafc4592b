/*
 * Chooses the pot kind from a description in order: the side-pot flag or path id first, then
 * stayEmpty, which gives a dead pot only with an overlay image or spawning pool and null
 * otherwise.
 */
#include "source/game/board/PotFactory.h"

#include "source/data/PotClass.h"
#include "source/game/board/CDeadPot.h"
#include "source/game/board/CNormalPot.h"
#include "source/game/board/CSidePot.h"

IPot* createPot(const PotClass& description)
{
    if (description.sidePot || !description.sidePotPathId.empty())
        return new CSidePot(description);
    if (description.stayEmpty) {
        if (!description.overlayImg.empty() || !description.spawningPoolId.empty())
            return new CDeadPot(description);
        return nullptr;
    }
    return new CNormalPot(description);
}
