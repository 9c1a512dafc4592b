/*
 * Reads one "clickfrenzymeter" element into its data class. Every key falls back to a fixed
 * default, not to a current value, because nothing is inherited from a base class. An element must
 * therefore write every value that differs from those defaults.
 */
#include "source/data/ClickFrenzyMeterClassLoader.h"

#include "engine/StringUtil.h"

void ClickFrenzyMeterClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    ClickFrenzyMeterClass& m = *typedItem;
    m.layout = a.getString("layout", "");
    m.numStars = a.getInt("numstars", 10);
    m.frenzyStarSlotImg = a.getString("frenzystarslotimg", "");
    m.frenzySittingStarImg = a.getString("frenzysittingstarimg", "");
    m.sittingStarImg = a.getString("sittingstarimg", "");
    m.throwStarImg = a.getString("throwstarimg", "");
    m.throwStarSound = a.getString("throwstarsound", "");
    // Stores one more than is written: "throwstarnumbounces" 2 becomes 3, and leaving the key out
    // gives 1 + 1 = 2, the class's own default.
    m.throwStarNumBounces = a.getFloat("throwstarnumbounces", 1.0f) + 1.0f;
    m.throwStarBounceFalloff = a.getFloat("throwstarbouncefalloff", 1.0f);
    m.throwStarSpeedMult = a.getFloat("throwstarspeedmult", 1.0f);
    m.starFx = a.getString("starfx", "");
    m.starBounceSound = a.getString("starbouncesound", "");
    m.starFillSound = a.getString("starfillsound", "");
    m.starFillFx = a.getString("starfillfx", "");
    m.starSlotImg = a.getString("starslotimg", "");
    // The meter is ready at this many stars out of numstars; the defaults of 3 and 10 repeat the
    // class's.
    m.minStarsToActivate = a.getInt("minstarstoactivate", 3);
    m.frenzyTimePerStar = a.getFloat("frenzytimeperstar", 1.0f);
    m.starScoreEvent = a.getString("starscoreevent", "");
    m.overflowStarScoreEvent = a.getString("overflowstarscoreevent", "");
    m.onCellClickScoreEvent = a.getString("oncellclickscoreevent", "");
    m.onCellClickScoreEventMeterFull = a.getString("oncellclickscoreeventmeterfull", "");
    m.startClickFrenzySplat = a.getString("startclickfrenzysplat", "");
    m.tooltip = a.getString("tooltip", "");
    // The comma lists go into sets, so a sound written twice is kept once.
    splitCommaList(a.getString("clickfrenzystartsounds", ""), m.clickFrenzyStartSounds, true);
    splitCommaList(a.getString("clickfrenzyendsounds", ""), m.clickFrenzyEndSounds, true);
    m.eventOnActive = a.getString("eventonactive", "");
    m.eventOnReady = a.getString("eventonready", "");
    m.countdownStarEvent = a.getString("countdownstarevent", "");
    m.throwAcidImg = a.getString("throwacidimg", "");
    m.throwAcidSound = a.getString("throwacidsound", "");
    m.acidFx = a.getString("acidfx", "");
    m.acidFillSound = a.getString("acidfillsound", "");
    m.acidFillFx = a.getString("acidfillfx", "");
    m.music = a.getString("music", "");
}
