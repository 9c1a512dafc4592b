/*
 * Fills the journal and tooltip factory slots: the journal's maker reads the slot's void argument
 * as the persist key to restore the journal under, while the tooltip's maker ignores it.
 */
#include "source/game/ShellFactories.h"

#include "engine/PersistKey.h"
#include "source/data/FactorySlot.h"
#include "source/data/VornhelmJournalClass.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/VornhelmJournal.h"
#include "source/game/VornhelmToolTip.h"

void registerShellFactories()
{
    FactorySlot<VornhelmJournalClass>::fill([](VornhelmJournalClass* journalClass, void* key) -> AbstractClassInstance* {
        return new VornhelmJournal(journalClass, static_cast<engine::PersistKey*>(key));
    });
    FactorySlot<VornhelmTooltipClass>::fill([](VornhelmTooltipClass* tooltipClass, void*) -> AbstractClassInstance* {
        return new VornhelmTooltip(tooltipClass);
    });
}
