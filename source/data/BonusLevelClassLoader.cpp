/*
 * Fills a bonus level class from its element's attributes. The base loader names and creates the
 * item, and the base class's fields are copied in. Then each written key overrides the current
 * value, and an absent key keeps it. The base must be copied before the keys are read, or it would
 * overwrite what the element wrote.
 */
#include "source/data/BonusLevelClassLoader.h"

#include "engine/StringUtil.h"

void BonusLevelClassLoader::startItem(const engine::Params& a)
{
    // This runs first because it sets itemName and creates typedItem, and every line below reads
    // them.
    DataClassLoader::startItem(a);
    BonusLevelClass& c = *typedItem;
    // A new item holds the defaults; a base replaces them.
    inheritBaseClass(a, nullptr);
    // Set after inheriting, so the name copied from the base does not stay on the derived level.
    c.levelName = itemName;

    c.levelLayoutFile = a.getString("levellayoutfile", c.levelLayoutFile);
    c.titleText1 = a.getString("titletext1", c.titleText1);
    c.titleText2 = a.getString("titletext2", c.titleText2);
    c.titleImage = a.getString("titleimage", c.titleImage);
    c.music = a.getString("music", c.music);
    // Example: a base with thingiesneeded "20" and a derived element that omits the key keeps 20;
    // writing "40" gives 40.
    c.thingiesNeeded = a.getInt("thingiesneeded", c.thingiesNeeded);
    c.levelIntro = a.getString("levelintro", c.levelIntro);
    c.buildingTierName = a.getString("buildingtiername", c.buildingTierName);
    c.bonusLevelSequence = a.getString("bonuslevelsequence", c.bonusLevelSequence);
    c.readySetGoTime = a.getFloat("readysetgotime", c.readySetGoTime);
    c.readyAttach = a.getString("readyattach", c.readyAttach);
    c.setAttach = a.getString("setattach", c.setAttach);
    c.goAttach = a.getString("goattach", c.goAttach);
    c.statusTime = a.getFloat("statustime", c.statusTime);
    c.perfectSound = a.getString("perfectsound", c.perfectSound);
    c.congratsAttach = a.getString("congratsattach", c.congratsAttach);
    c.failSound = a.getString("failsound", c.failSound);
    c.failAttach = a.getString("failattach", c.failAttach);
    c.failOutro = a.getString("failoutro", c.failOutro);
    c.succeedOutro = a.getString("succeedoutro", c.succeedOutro);
    c.titleImageAttach = a.getString("titleimageattach", c.titleImageAttach);
    c.titleTextAttach1 = a.getString("titletextattach1", c.titleTextAttach1);
    c.titleTextAttach2 = a.getString("titletextattach2", c.titleTextAttach2);
    c.clickedTextAttach = a.getString("clickedtextattach", c.clickedTextAttach);
    c.potAttach = a.getString("potattach", c.potAttach);
    c.sequenceTimeMult = a.getFloat("sequencetimemult", c.sequenceTimeMult);
    c.potFx = a.getString("potfx", c.potFx);
    c.nastyPotFx = a.getString("nastypotfx", c.nastyPotFx);
    c.thingyImg = a.getString("thingyimg", c.thingyImg);
    c.goldThingyImg = a.getString("goldthingyimg", c.goldThingyImg);
    c.thingiesLeftImageAttach = a.getString("thingiesleftimageattach", c.thingiesLeftImageAttach);
    c.thingiesLeftTextItem = a.getString("thingieslefttextitem", c.thingiesLeftTextItem);
    c.thingiesLeftGroup = a.getString("thingiesleftgroup", c.thingiesLeftGroup);
    c.fadeTime = a.getFloat("fadetime", c.fadeTime);
    c.musicDelay = a.getFloat("musicdelay", c.musicDelay);
    c.clickScoreEvent = a.getString("clickscoreevent", c.clickScoreEvent);
    c.perfectSplat = a.getString("perfectsplat", c.perfectSplat);
    c.popFromPotScoreEvent = a.getString("popfrompotscoreevent", c.popFromPotScoreEvent);
    c.flipOutPeriod = a.getFloat("flipoutperiod", c.flipOutPeriod);
    c.popFromPotUnderFx = a.getString("popfrompotunderfx", c.popFromPotUnderFx);
    c.clickBounds = a.getRect("clickbounds", c.clickBounds);
    // Unlike the keys above, these sets are not replaced. Written names are added, lower-cased, to
    // those inherited from the base, and an absent key adds nothing.
    splitCommaList(a.getString("levelcompletesounds", ""), c.levelCompleteSounds, true);
    splitCommaList(a.getString("levelpresentsounds", ""), c.levelPresentSounds, true);
}
