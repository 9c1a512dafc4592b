#include "source/data/PotClass.h"

#include "engine/Params.h"
#include "engine/StringUtil.h"

#include <vector>

PotClass::PotClass(const engine::Params& attributes)
{
    sourcePoolId = attributes.getString("sourcepoolid", "__default");
    spawningPoolId = attributes.getString("spawningpoolid", "");
    sidePotPathId = attributes.getString("sidepotpathid", "");
    sidePot = attributes.getBool("sidepot", false);
    overlayImg = attributes.getString("overlayimg", "");
    stayEmpty = attributes.getBool("stayempty", false);
    if (!sidePotPathId.empty())
        sidePot = true;
    solid = attributes.getBool("solid", false);
    initialCellClass = attributes.getString("initialcellclass", "normal");
    initialPathClass = attributes.getString("initialpathclass", "normal");
    initialPathId = attributes.getString("initialpathid", "default");
    std::vector<std::string> tags;
    splitCommaList(attributes.getString("spawntags", "__default"), tags);
    spawnTags = std::set<std::string>(tags.begin(), tags.end());
    if (sidePot || stayEmpty || solid)
        spawnTags.clear();
    tooltipDelay = attributes.getFloat("tooltipdelay", 0.0f);
    tooltip = attributes.getString("tooltip", "");
}
