// The loader of "unlockprocessor" elements: "baseclass" (every field of the
// base, which must exist), the timings and names with the current values as
// defaults, the sound sets, "pathgamestats", then the path-end bonus table
// ("endpointbonuses"), tag events, sparkles, combo emotes with their
// triggers, and the sound event of each network length.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/UnlockProcessorClass.h"

class UnlockProcessorClassLoader : public DataClassLoader<UnlockProcessorClassLoader, UnlockProcessorClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onEndpointBonus(const engine::Params& attributes);
    bool onTagEventMap(const engine::Params& attributes);
    bool onTagEvent(const engine::Params& attributes);
    bool onSparkles(const engine::Params& attributes);
    bool onSparkle(const engine::Params& attributes);
    bool onComboEmotes(const engine::Params& attributes);
    bool onComboEmote(const engine::Params& attributes);
    bool onTriggerOpen(const engine::Params& attributes);
    bool onTriggerClose();
    bool onRequirement(const engine::Params& attributes);
    bool onLengthPopSound(const engine::Params& attributes);

private:
    // The requirements of the "trigger" being read.
    UnlockProcessorClass::Requirements pendingRequirements;
};
