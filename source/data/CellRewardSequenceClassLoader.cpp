/*
 * Fills a reward sequence's data class from one "cellrewardsequence" element; every key has a
 * fixed default, since no base class is read.
 */
#include "source/data/CellRewardSequenceClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"

void CellRewardSequenceClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    CellRewardSequenceClass& s = *typedItem;
    splitCommaList(attributes.getString("sequence", ""), s.sequence);
    // The default size is the name count, so "a,b,c" gives 3; a written size may differ from the
    // name count.
    s.size = attributes.getInt("size", static_cast<int>(s.sequence.size()));
    if (s.size > 0 && s.sequence.empty())
        engine::fatalErrorNoBox("CELLREWARDSEQUENCE %s HAS A SIZE BUT NO REWARDS", itemName.c_str());
    s.prepareTimeStep = attributes.getFloat("preparetimestep", 0.2f);
    s.actionTimeStep = attributes.getFloat("actiontimestep", 0.2f);
    s.stepOffsetX = attributes.getRange("stepoffsetx", {0.0f, 0.0f});
    s.stepOffsetY = attributes.getRange("stepoffsety", {0.0f, 0.0f});
}
