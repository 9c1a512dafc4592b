/*
 * Fills one meter tier from a "tier" element's attributes, one key at a time; the ranks in levels
 * are left empty for the caller to add.
 */
#include "source/data/PathLengthMeterTier.h"

#include "engine/Params.h"

PathLengthMeterTier::PathLengthMeterTier(const engine::Params& attributes)
{
    spawnClass = attributes.getString("spawnclass", "");
    dingSound = attributes.getString("dingsound", "");
    pitchRange = attributes.getRange("pitchrange", {1.0f, 1.0f});
    bonusPoints = attributes.getInt("bonuspoints", 10);
    completeSound = attributes.getString("completesound", "");
    completeFx = attributes.getString("completefx", "");
    spawnSound = attributes.getString("spawnsound", "");
    decay = attributes.getFloat("decay", 0.0f);
    // These four fallbacks use the members read just above, so they must stay after the dingsound
    // and pitchrange reads: with dingsound "a" and no decaysound, decaySound and sirenDecaySound
    // both become "a", whereas read earlier they would take the member's initial empty string.
    decaySound = attributes.getString("decaysound", dingSound);
    sirenDecaySound = attributes.getString("sirendecaysound", dingSound);
    decayPitchRange = attributes.getRange("decaypitchrange", pitchRange);
    sirenDecayPitchRange = attributes.getRange("sirendecaypitchrange", pitchRange);
    decayGraceTime = attributes.getFloat("decaygracetime", 0.25f);
    scoreEvent = attributes.getString("scoreevent", "scorebonuslorise");
    midasEvent = attributes.getString("midasevent", "");
    tooltip = attributes.getString("tooltip", "");
    tooltipOffs = attributes.getVector2f("tooltipoffs", {0.0f, 0.0f});
    tierPauseTime = attributes.getFloat("tierpausetime", 0.0f);
}
