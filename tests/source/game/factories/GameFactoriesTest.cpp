// The game layer's one registration call: it fills the slot of every data
// class whose runtime object the game layer makes, those it fills itself and
// those it leaves to the owning libraries' registration functions alike, so
// that a started game never meets an empty slot.

#include "source/data/BonusLevelClass.h"
#include "source/data/BonusLevelThingySequenceClass.h"
#include "source/data/FactorySlot.h"
#include "source/data/GameLevelClass.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/data/VornhelmBuildingClass.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmDebugManagerClass.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/data/VornhelmScoringEventClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/factories/GameFactories.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "tests/support/ScopedFactorySlots.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct RegisteredSlot {
    const char* name;
    std::function<void(testsupport::ScopedFactorySlots&)> empty;
    std::function<bool()> isFilled;
};

template <class TClass>
RegisteredSlot slotOf(const char* name)
{
    return {name, [](testsupport::ScopedFactorySlots& slots) { slots.empty<TClass>(); },
            [] { return FactorySlot<TClass>::isFilled(); }};
}

TEST(GameFactories, TheRegistrationFillsTheSlotOfEveryGameLayerClass)
{
    const std::vector<RegisteredSlot> table = {
        slotOf<VornhelmSceneClass>("scene"),
        slotOf<VornhelmDebugManagerClass>("debug manager"),
        slotOf<VornhelmJournalClass>("journal"),
        slotOf<VornhelmTooltipClass>("tooltip"),
        slotOf<VornhelmGameMgrClass>("game manager"),
        slotOf<VornhelmChapterClass>("chapter"),
        slotOf<GameLevelClass>("normal level"),
        slotOf<BonusLevelClass>("bonus level"),
        slotOf<BonusLevelThingySequenceClass>("thingy sequence"),
        slotOf<VornhelmBuildingClass>("building"),
        slotOf<BuildingCompRegistryFactory>("building-component registry"),
        slotOf<GameStatsScreenClass>("statistics screen"),
        slotOf<VornhelmScoringEventClass>("scoring event"),
    };
    testsupport::ScopedFactorySlots slots;
    for (const RegisteredSlot& slot : table)
        slot.empty(slots);
    registerGameFactories();
    for (const RegisteredSlot& slot : table)
        EXPECT_TRUE(slot.isFilled()) << slot.name;
}

} // namespace
