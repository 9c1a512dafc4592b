// The data class of the commenting character (the "midasdudeclass" element):
// its quote screen and bubble parts, the defaults of its quotes and visuals,
// and its tables of events (what happened in play) and states (moods), from
// whose weighted lists of visuals and quotes the character draws at random.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/IBaseDataClass.h"
#include "source/data/MidasDudeEventClass.h"
#include "source/data/MidasDudeStateClass.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class MidasDudeClass : public engine::Object, public IBaseDataClass {
public:
    using Events = MidasDudeStateClass::Events;
    using States = std::map<std::string, RefPtr<MidasDudeStateClass>>;

    ~MidasDudeClass() override = default;

    // A new character of this class (count 0), or null.
    virtual AbstractClassInstance* createInstance();
    AbstractClassInstance* createInstance(void* argument) override;

    Events events;
    States states;
    float defaultQuoteTime = 1.0f;
    std::string defaultQuoteSound;
    std::string quoteLayout;
    std::string layoutQuoteGroupName;
    std::string layoutDefaultQuoteTextAttach;
    std::string midasImageAttach = "defaultmidaslayoutelementattach";
    std::string midasAnimAttach = "midasanim";
    std::string quoteBubbleLeftImg = "quotebubbleleft";
    std::string quoteBubbleRightImg = "quotebubbleright";
    std::string quoteBubbleFillerImg = "quotebubblefiller";
    std::string layoutQuoteBubbleAttach = "midasquotebubbleattach";
    std::string quoteBubbleEffect;
    float textYOffs = 0.0f;
    std::string defaultMidasLayoutElement = "midasportraitleft";
    // Every layout group a visual shows in.
    std::set<std::string> visualLayoutElements;
    std::pair<float, float> defaultPitchRange{1.0f, 1.0f};
    std::pair<float, float> defaultVolumeRange{1.0f, 1.0f};
    std::string defaultFxAttach;
    float sleepAfterTime = 5.0f;
    // States by rising priority: the active one that comes last is current.
    std::vector<std::string> midasStatePriority;
};
