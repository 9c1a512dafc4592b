// The loader of "chapter" elements: "baseclass" (every field of the base,
// which must exist), the names, layouts and delays with the current values
// as defaults; the hero-mode unlock, description and map keypoint are the
// element's own, never inherited. Children: wreath tiers, auto stats, and
// "gamelevel" and "bonuslevel" elements read by their own loaders into the
// chapter's private set, chained to the set being loaded while the element
// is read. A derived chapter's first inline level gives it a set of its own
// that starts with its base's levels.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmChapterClass.h"

class VornhelmChapterClassLoader : public DataClassLoader<VornhelmChapterClassLoader, VornhelmChapterClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;
    bool finishItem() override;

    bool onWreathTier(const engine::Params& attributes);
    bool onAutoStat(const engine::Params& attributes);
    bool onGameLevel(const engine::Params& attributes);
    bool onBonusLevel(const engine::Params& attributes);

private:
    // The private set for an inline level: made (or made the item's own when
    // inherited) with the prefix of the first inline element's kind.
    RefPtr<DataSet>& levelSet(const char* prefix);

    bool privateSetInherited = false;
};
