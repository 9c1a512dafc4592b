/*
 * Fills a MidasDudeClass from its element. startItem reads the class attributes and seeds a stack
 * of event tables with the class's own table. Events go into the table on top of that stack, which
 * a named state pushes and its close pops. Quotes and visuals go to the lists of the event or
 * state opened last. Their defaults come from class fields, so startItem must run before any
 * child.
 */
#include "source/data/MidasDudeClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"
#include "source/data/AttributeLists.h"

void MidasDudeClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    using L = MidasDudeClassLoader;
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "event", &L::parseMidasDudeEvent);
    Dispatcher::addOpenTagHandler("state", "event", &L::parseMidasDudeEvent);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "state", &L::parseMidasDudeState);
    Dispatcher::addCloseTagHandler("state", &L::endMidasDudeState);
    // Container elements have no handler of their own; the quotes and visuals inside them go to
    // whatever lists the enclosing event or state left current.
    Dispatcher::addOpenTagHandler("state", "visuals", nullptr);
    Dispatcher::addOpenTagHandler("event", "visuals", nullptr);
    Dispatcher::addOpenTagHandler("visuals", "visual", &L::parseMidasDudeVisualElement);
    Dispatcher::addOpenTagHandler("state", "quotes", nullptr);
    Dispatcher::addOpenTagHandler("event", "quotes", nullptr);
    Dispatcher::addOpenTagHandler("quotes", "quote", &L::parseMidasDudeQuote);
}

void MidasDudeClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    eventTableStack_.clear();
    dropPendingLists();
    statePushed_ = false;

    MidasDudeClass& m = *typedItem;
    m.defaultQuoteTime = a.getFloat("defaultquotetime", 1.0f);
    m.defaultQuoteSound = a.getString("defaultquotesound", "");
    m.quoteLayout = a.getString("quotelayout", "");
    m.layoutQuoteGroupName = a.getString("layoutquotegroupname", "");
    m.layoutDefaultQuoteTextAttach = a.getString("layoutdefaultquotetextattach", "");
    m.midasImageAttach = a.getString("midasimageattach", "defaultmidaslayoutelementattach");
    m.midasAnimAttach = a.getString("midasanimattach", "midasanim");
    m.quoteBubbleLeftImg = a.getString("quotebubbleleftimg", "quotebubbleleft");
    m.quoteBubbleRightImg = a.getString("quotebubblerightimg", "quotebubbleright");
    m.quoteBubbleFillerImg = a.getString("quotebubblefillerimg", "quotebubblefiller");
    m.quoteBubbleEffect = a.getString("quotebubbleeffect", "");
    m.layoutQuoteBubbleAttach = a.getString("layoutquotebubbleattach", "midasquotebubbleattach");
    m.textYOffs = a.getFloat("textyoffs", 0.0f);
    m.defaultMidasLayoutElement = a.getString("defaultmidaslayoutelement", "midasportraitleft");
    m.defaultPitchRange = a.getRange("defaultpitchrange", {1.0f, 1.0f});
    m.defaultVolumeRange = a.getRange("defaultvolumerange", {1.0f, 1.0f});
    m.defaultFxAttach = a.getString("defaultfxattach", "");
    m.sleepAfterTime = a.getFloat("sleepaftertime", 5.0f);
    readStringListOverride(m.midasStatePriority, a, "midasstatepriority");
    // Pushed last, as the bottom of the stack; endMidasDudeState always leaves at least one entry,
    // so this table is never popped while the element loads.
    eventTableStack_.push_back(&m.events);
}

bool MidasDudeClassLoader::parseMidasDudeEvent(const engine::Params& a)
{
    const std::string name = a.getString("name", "");
    // A nameless event adds nothing, and dropping the lists makes its visual and quote children be
    // skipped as well.
    if (name.empty()) {
        dropPendingLists();
        return true;
    }
    RefPtr<MidasDudeEventClass> event(new MidasDudeEventClass);
    event->interrupt = a.getBool("interrupt", false);
    event->ignore = a.getBool("ignore", false);
    currentVisuals_ = &event->visuals;
    currentQuotes_ = &event->quotes;
    (*eventTableStack_.back())[name] = event;
    parseShorthands(a);
    return true;
}

bool MidasDudeClassLoader::parseMidasDudeState(const engine::Params& a)
{
    const std::string name = a.getString("name", "");
    // Reset before the name check, so the close of a nameless state pops nothing, and events
    // inside that state go into the class's table.
    statePushed_ = false;
    if (name.empty()) {
        dropPendingLists();
        return true;
    }
    RefPtr<MidasDudeStateClass> state(new MidasDudeStateClass);
    state->quotePeriod = a.getFloat("quoteperiod", 5.0f);
    state->animSwitchPeriod = a.getFloat("animswitchperiod", 5.0f);
    currentVisuals_ = &state->visuals;
    currentQuotes_ = &state->quotes;
    eventTableStack_.push_back(&state->events);
    statePushed_ = true;
    typedItem->states[name] = state;
    parseShorthands(a);
    return true;
}

bool MidasDudeClassLoader::endMidasDudeState()
{
    // Pops only a table this state pushed; the size check keeps the class table at the bottom.
    if (statePushed_ && eventTableStack_.size() > 1)
        eventTableStack_.pop_back();
    statePushed_ = false;
    return true;
}

bool MidasDudeClassLoader::parseMidasDudeVisualElement(const engine::Params& a)
{
    parseMidasDudeVisual(a, true);
    return true;
}

bool MidasDudeClassLoader::parseMidasDudeQuote(const engine::Params& a)
{
    const std::string string = a.getString("string", "");
    // A quote with no text, or with no open event or state to hold it, is dropped.
    if (string.empty() || !currentQuotes_)
        return true;
    const MidasDudeClass& m = *typedItem;
    // A missing sound, pitch or volume falls back to the class defaults read in startItem; the
    // weight defaults to 1.
    addMidasDudeQuote(string, a.getString("textattach", ""), a.getString("sound", m.defaultQuoteSound),
                      a.getRange("pitchrange", m.defaultPitchRange), a.getRange("volumerange", m.defaultVolumeRange),
                      a.getFloat("weight", 1.0f));
    return true;
}

void MidasDudeClassLoader::addMidasDudeQuote(const std::string& string, const std::string& textAttach,
                                             const std::string& sound, std::pair<float, float> pitchRange,
                                             std::pair<float, float> volumeRange, float weight)
{
    // Written as !(weight > 0), so zero, negative and NaN weights are all refused.
    if (!currentQuotes_ || string.empty() || !(weight > 0.0f))
        return;
    RefPtr<MidasDudeQuote> quote(new MidasDudeQuote);
    quote->string = string;
    quote->textAttach = textAttach;
    quote->sound = sound;
    quote->pitchRange = pitchRange;
    quote->volumeRange = volumeRange;
    currentQuotes_->add(quote, weight);
}

void MidasDudeClassLoader::parseMidasDudeVisual(const engine::Params& a, bool forced)
{
    const float weight = a.getFloat("weight", 1.0f);
    if (weight == 0.0f)
        return;
    const std::string anim = a.getString("anim", "");
    std::vector<std::string> slideShow;
    splitCommaList(a.getString("slideshow", ""), slideShow);
    const std::string image = a.getString("image", "");
    const int animFrame = a.getInt("animframe", -1);

    // A slideshow comes first; an animation needs animframe unset (-1); otherwise a still is made
    // only for a "visual" element or when an image is given. For example, a shorthand with
    // anim="wave" animframe="3" and no image adds no visual.
    int kind;
    if (!slideShow.empty())
        kind = MidasDudeVisualClass::SLIDESHOW;
    else if (!anim.empty() && animFrame == -1)
        kind = MidasDudeVisualClass::ANIMATION;
    else if (forced || !image.empty())
        kind = MidasDudeVisualClass::STILL;
    else
        return;

    MidasDudeClass& m = *typedItem;
    const std::string layoutElement = a.getString(
        "layoutelement", kind == MidasDudeVisualClass::ANIMATION ? m.midasAnimAttach : m.midasImageAttach);
    // Reached when layoutelement, or the class's attach default, is empty; either case raises a
    // fatal error.
    if (layoutElement.empty())
        engine::fatalErrorNoBox("VISUAL HAS EMPTY LAYOUT ELEMENT!");
    // Recorded before the list check, so the visuals of skipped events still add their layout
    // group.
    m.visualLayoutElements.insert(layoutElement);

    RefPtr<MidasDudeVisualClass> visual(new MidasDudeVisualClass);
    visual->layoutElement = layoutElement;
    visual->lifetime = a.getFloat("lifetime", 0.25f);
    // visuallifetime overrides lifetime: lifetime="1" visuallifetime="2" gives 2, lifetime alone
    // gives 1, and neither gives 0.25.
    visual->lifetime = a.getFloat("visuallifetime", visual->lifetime);
    if (kind == MidasDudeVisualClass::SLIDESHOW)
        visual->lifetime = a.getFloat("frametime", 0.25f);
    else
        visual->resource = (kind == MidasDudeVisualClass::ANIMATION || animFrame >= 0) ? anim : image;
    visual->slideShow = slideShow;
    visual->weak = a.getBool("weak", false);
    visual->instaKillFx = a.getBool("instakillfx", false);
    visual->switchWhenDone = a.getBool("switchwhendone", true);
    visual->kind = kind;
    visual->repeatCount = a.getFloat("repeatcount", 1.0f);
    visual->animSequence = a.getString("animsequence", "");
    visual->animFrame = animFrame;
    visual->animEvent = a.getString("animevent", "");
    visual->animEventFrame = a.getInt("animeventframe", -1);
    visual->fxAttach = a.getString("fxattach", "");
    readStringListOverride(visual->fx, a, "fx", true, true);
    if (currentVisuals_)
        currentVisuals_->add(visual, weight);
}

void MidasDudeClassLoader::parseShorthands(const engine::Params& a)
{
    const MidasDudeClass& m = *typedItem;
    // The shorthand quote comes from quotestrid with a fixed weight of 1; an empty quotestrid adds
    // nothing.
    addMidasDudeQuote(a.getString("quotestrid", ""), a.getString("textattach", ""),
                      a.getString("sound", m.defaultQuoteSound), a.getRange("pitchrange", m.defaultPitchRange),
                      a.getRange("volumerange", m.defaultVolumeRange), 1.0f);
    // Not forced, so an element without anim, image or slideshow gets no shorthand visual.
    parseMidasDudeVisual(a, false);
}

void MidasDudeClassLoader::dropPendingLists()
{
    currentVisuals_ = nullptr;
    currentQuotes_ = nullptr;
}
