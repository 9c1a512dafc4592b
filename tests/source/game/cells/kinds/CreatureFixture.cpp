/*
 * Test fixture that gives cell classes a layer for each creature condition and a sound for each
 * creature event, and points the board's "default" path pool at a single straight "03" path. The
 * constructor equips the stock "normal" class, and addCreature equips each new class the same way.
 * Three helpers read results back: conditionOn checks a named layer's visible flag, logged counts
 * the occurrences of a text in the engine log, and stateOf gives the debug name of a cell's
 * current state.
 */
#include "tests/source/game/cells/kinds/CreatureFixture.h"

#include "engine/Component.h"
#include "source/data/CellImageLayerDesc.h"
#include "source/data/CellSoundEvent.h"
#include "source/data/PathIDPoolClass.h"
#include "source/game/board/cell/CBaseCell.h"
#include "source/game/board/cell/GameCellState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "tests/support/game/SequenceItems.h"

namespace {

// One layer per name is added, each a container in a view group of its own name, so a creature
// switching a condition shows or hides exactly that layer.
const char* const kConditions[] = {"swirly",   "coinchomp",    "abouttozap", "zapping",
                                   "beingzapped", "abouttocrush", "crushing"};
// Each name becomes both the sound event key and the sound played, so a test can look for the
// event's name among the plays.
const char* const kEvents[] = {"medusaabouttozap",     "medusazap", "medusazapped", "minotaurabouttocrush",
                               "minotaurcrushedme", "pop"};

} // namespace

CreatureFixture::CreatureFixture()
{
    addConditionsAndSounds(findDataItemAs<CellClass>("normal"));
    // The board's "default" path: one straight line.
    RefPtr<PathIDPoolClass> straight = new PathIDPoolClass;
    testsupport::addItem(*straight, {{"pathid", "03"}});
    testData->addItem(dataItemKey<PathIDPoolClass>("straight"), straight);
    boardClass->pathIdPools["default"] = "straight";
}

void CreatureFixture::addConditionsAndSounds(CellClass* cellClass)
{
    for (const char* condition : kConditions) {
        // A class that already has the layer keeps it, and the name is not pushed onto layerOrder
        // a second time, so calling this twice on one class adds nothing.
        if (cellClass->layers.count(condition))
            continue;
        RefPtr<CellImageLayerDesc> layer = new CellImageLayerDesc;
        layer->name = condition;
        layer->container = true;
        layer->viewGroups.insert(condition);
        cellClass->layers[condition] = layer;
        cellClass->layerOrder.push_back(condition);
    }
    for (const char* event : kEvents) {
        RefPtr<CellSoundEvent> sound = new CellSoundEvent;
        sound->sound = event;
        // Assigning a one-element list replaces any sounds the event had, so repeated calls leave
        // one sound per event rather than piling them up.
        cellClass->sounds[event] = {sound};
    }
}

CellClass* CreatureFixture::addCreature(const std::string& name, const std::string& type)
{
    // The class must be equipped after addCellClass registers it, because a creature spawned from
    // it later looks up these layers and sounds.
    CellClass* cellClass = addCellClass(name, type);
    addConditionsAndSounds(cellClass);
    return cellClass;
}

bool CreatureFixture::conditionOn(IGameCell* cell, const std::string& condition)
{
    auto* base = dynamic_cast<CBaseCell*>(cell);
    engine::Component* layer = base ? base->getImageStack()->findLayer(condition) : nullptr;
    // A cell that is not a CBaseCell, or has no layer of that name, counts as off. Otherwise the
    // result follows only the FLAG_VISIBLE bit of the layer's mask flags.
    return layer && !(layer->getMaskFlags() & engine::Component::FLAG_VISIBLE);
}

int CreatureFixture::logged(const std::string& text)
{
    const std::string log = engine().getLog();
    int count = 0;
    // Each search resumes just past the previous match, so matches never overlap: "abab" holds
    // "ab" twice, while "aaa" holds "aa" once.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

std::string CreatureFixture::stateOf(IGameCell* cell)
{
    auto* base = dynamic_cast<CBaseCell*>(cell);
    CBaseCell::GameCellState* state = base ? base->getCurrentState() : nullptr;
    // A cell that is not a CBaseCell and a cell with no current state both give "none", so a test
    // can compare the result without a null check.
    return state ? state->getDebugName() : "none";
}
