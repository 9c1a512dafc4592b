// The loader of "midasdudeclass" elements: the quote layout, bubble parts and
// defaults (fixed defaults), then the events and states with their visuals
// and quotes. An "event" or "state" element may carry one quote and one
// visual itself ("quotestrid", "anim", "image" ...); "visual" and "quote"
// children add more.
//
// While an element loads the loader keeps where events go (the class's table,
// or that of the state being read) and the visual and quote lists of the
// event or state opened last; all three start afresh with each element. A
// nameless event or state is skipped together with its visuals and quotes.
#pragma once

#include "source/data/DataClassLoader.h"
#include "source/data/MidasDudeClass.h"

#include <string>
#include <utility>
#include <vector>

class MidasDudeClassLoader : public DataClassLoader<MidasDudeClassLoader, MidasDudeClass> {
public:
    using DataClassLoader::DataClassLoader;

    static void registerTagHandlers();

    void startItem(const engine::Params& attributes) override;

    bool parseMidasDudeEvent(const engine::Params& attributes);
    bool parseMidasDudeState(const engine::Params& attributes);
    bool endMidasDudeState();
    bool parseMidasDudeVisualElement(const engine::Params& attributes);
    bool parseMidasDudeQuote(const engine::Params& attributes);

private:
    void addMidasDudeQuote(const std::string& string, const std::string& textAttach, const std::string& sound,
                           std::pair<float, float> pitchRange, std::pair<float, float> volumeRange, float weight);
    // forced: a "visual" element, which is a still image when nothing else.
    void parseMidasDudeVisual(const engine::Params& attributes, bool forced);
    // The quote and visual written on an "event" or "state" element.
    void parseShorthands(const engine::Params& attributes);
    void dropPendingLists();

    std::vector<MidasDudeClass::Events*> eventTableStack_;
    MidasDudeEventClass::Visuals* currentVisuals_ = nullptr;
    MidasDudeEventClass::Quotes* currentQuotes_ = nullptr;
    bool statePushed_ = false;  // the open "state" pushed its table
};
