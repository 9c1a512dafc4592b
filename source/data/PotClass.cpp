/*
 * Fills a pot from a "pot" element's attributes; some later steps override earlier reads, so the
 * order of the reads matters.
 */
#include "source/data/PotClass.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"

PotClass::PotClass(const engine::Params& attributes)
{
    sourcePoolId = attributes.getString("sourcepoolid", "__default");
    spawningPoolId = attributes.getString("spawningpoolid", "");
    sidePotPathId = attributes.getString("sidepotpathid", "");
    sidePot = attributes.getBool("sidepot", false);
    overlayImg = attributes.getString("overlayimg", "");
    stayEmpty = attributes.getBool("stayempty", false);
    // A side-pot path ID makes the pot a side pot even when "sidepot" is false.
    if (!sidePotPathId.empty())
        sidePot = true;
    solid = attributes.getBool("solid", false);
    initialCellClass = attributes.getString("initialcellclass", "normal");
    initialPathClass = attributes.getString("initialpathclass", "normal");
    initialPathId = attributes.getString("initialpathid", "default");
    // spawnTags starts as {"__default"}; emptying it first makes the parsed list replace that set
    // instead of adding to it, and a missing key parses back to the same single tag.
    spawnTags.clear();
    splitCommaList(attributes.getString("spawntags", "__default"), spawnTags, true);
    // This must follow the reads of sidepot, stayempty and solid; the tags just parsed are dropped
    // here.
    if (sidePot || stayEmpty || solid)
        spawnTags.clear();
    tooltipDelay = attributes.getFloat("tooltipdelay", 0.0f);
    tooltip = attributes.getString("tooltip", "");
}
