// The loader of "scoringevent" elements: the offsets, the points and the
// list attributes of sounds, splats and effects, then the timed items written
// as children (messages, sub-events, sounds, effects, splats, coins, stars),
// appended after the items of the lists.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/VornhelmScoringEventClass.h"

class VornhelmScoringEventClassLoader
    : public DataClassLoader<VornhelmScoringEventClassLoader, VornhelmScoringEventClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool onMsgDispatch(const engine::Params& attributes);
    bool onSubEvent(const engine::Params& attributes);
    bool onSound(const engine::Params& attributes);
    bool onFx(const engine::Params& attributes);
    bool onSplat(const engine::Params& attributes);
    bool onCoin(const engine::Params& attributes);
    bool onStar(const engine::Params& attributes);
};
