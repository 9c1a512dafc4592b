/*
 * Maps each cell class's type word to the kind of cell to build and installs that mapping as the
 * cell class's factory. Kinds are tested in a fixed order and the first exact match wins. An
 * unknown word logs a warning that names the class and the word, and no cell is made.
 */
#include "source/game/cells/kinds/CellFactories.h"

#include "engine/Engine.h"
#include "source/data/CellClass.h"
#include "source/data/FactorySlot.h"
#include "source/game/cells/kinds/CEnergyCell.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "source/game/cells/kinds/CMedusaCell.h"
#include "source/game/cells/kinds/CMinotaurCell.h"
#include "source/game/cells/kinds/CNormalCell.h"
#include "source/game/cells/kinds/CAcidGlobCell.h"
#include "source/game/cells/kinds/CSirenCell.h"
#include "source/game/cells/kinds/CSpinnerCell.h"
#include "source/game/cells/kinds/CStarGlobCell.h"
#include "source/game/cells/kinds/CPandoraCell.h"

#include <string>

namespace {

// The cell of the class's kind; the "type" word is matched exactly.
AbstractClassInstance* makeCell(CellClass* cellClass, void*)
{
    const std::string& type = cellClass->type;
    // Case matters: "Normal" matches nothing and ends at the warning.
    if (type == "normal")
        return new CNormalCell(cellClass);
    if (type == "energycell")
        return new CEnergyCell(cellClass);
    if (type == "spinner")
        return new CSpinnerCell(cellClass);
    if (type == "siren")
        return new CSirenCell(cellClass);
    if (type == "acidglob")
        return new CAcidGlobCell(cellClass);
    if (type == "starglob")
        return new CStarGlobCell(cellClass);
    if (type == "pandora")
        return new CPandoraCell(cellClass);
    if (type == "medusa")
        return new CMedusaCell(cellClass);
    if (type == "minotaur")
        return new CMinotaurCell(cellClass);
    if (type == "kraken")
        return new CKrakenCell(cellClass);
    // Without a word of its own the pot that wanted the cell stays empty:
    // say which class asked for what.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("WARNING: cell class \"%s\" has an unknown type \"%s\"; no cell made\n",
                    cellClass->name.c_str(), type.c_str());
    // The warning is skipped when there is no engine, but null is returned either way.
    return nullptr;
}

} // namespace

void registerCellFactories()
{
    // makeCell ignores its second argument, so the slot gets a plain function with no extra state.
    FactorySlot<CellClass>::fill(&makeCell);
}
