#include "source/game/cells/kinds/CellFactories.h"

#include "engine/Engine.h"
#include "source/data/CellClass.h"
#include "source/data/FactorySlot.h"
#include "source/game/cells/kinds/CEnergyCell.h"
#include "source/game/cells/kinds/CKrakenCell.h"
#include "source/game/cells/kinds/CMedusaCell.h"
#include "source/game/cells/kinds/CMinotaurCell.h"
#include "source/game/cells/kinds/CNormalCell.h"
#include "source/game/cells/kinds/CPandoraCell.h"

#include <string>

namespace {

// The creature kinds' words: known, but no kind answers them yet.
const char* const kCreatureWords[] = {"spinner", "siren", "acidglob", "starglob"};

// The cell of the class's kind; the "type" word is matched exactly.
AbstractClassInstance* makeCell(CellClass* cellClass, void*)
{
    const std::string& type = cellClass->type;
    if (type == "normal")
        return new CNormalCell(cellClass);
    if (type == "energycell")
        return new CEnergyCell(cellClass);
    if (type == "pandora")
        return new CPandoraCell(cellClass);
    if (type == "medusa")
        return new CMedusaCell(cellClass);
    if (type == "minotaur")
        return new CMinotaurCell(cellClass);
    if (type == "kraken")
        return new CKrakenCell(cellClass);
    for (const char* word : kCreatureWords)
        if (type == word)
            return nullptr;
    // Without a word of its own the pot that wanted the cell stays empty:
    // say which class asked for what.
    if (engine::Engine* engine = engine::getEngine())
        engine->log("WARNING: cell class \"%s\" has an unknown type \"%s\"; no cell made\n",
                    cellClass->name.c_str(), type.c_str());
    return nullptr;
}

} // namespace

void registerCellFactories()
{
    FactorySlot<CellClass>::fill(&makeCell);
}
