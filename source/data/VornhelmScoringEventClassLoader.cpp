/*
 * Reads scoringevent elements into their VornhelmScoringEventClass. startItem sets the event-wide
 * values from the element's own attributes. Each registered child tag then goes to a handler that
 * appends one entry to the matching list on typedItem. Sub-events, effects and splats share
 * readPlacedItem for name, offset and delay. Messages and child sounds always get a zero offset,
 * and coins and stars build their own descriptions.
 */
#include "source/data/VornhelmScoringEventClassLoader.h"

#include "engine/FatalError.h"
#include "engine/StringUtil.h"

namespace {

using ItemDesc = VornhelmScoringEventClass::ItemDesc;

// The default for every offset attribute, and the fixed offset of messages and child sounds.
const engine::Vector2<float> kNoOffset(0.0f, 0.0f);

// "name", "offset" and "delay" of an item placed away from the event; false
// for a nameless one, which is dropped.
bool readPlacedItem(const engine::Params& attributes, std::vector<ItemDesc>& items)
{
    const std::string name = attributes.getString("name", "");
    if (name.empty())
        return false;
    const engine::Vector2<float> offset = attributes.getVector2f("offset", kNoOffset);
    items.emplace_back(offset, name, attributes.getFloat("delay", 0.0f));
    return true;
}

} // namespace

void VornhelmScoringEventClassLoader::registerTagHandlers()
{
    // The base handlers are registered first; the seven child tags below are then added under the
    // root of the element.
    DataClassLoader::registerTagHandlers();
    using L = VornhelmScoringEventClassLoader;
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "msgdispatch", &L::onMsgDispatch);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "subevent", &L::onSubEvent);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "sound", &L::onSound);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "fx", &L::onFx);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "splat", &L::onSplat);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "coin", &L::onCoin);
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "star", &L::onStar);
}

void VornhelmScoringEventClassLoader::startItem(const engine::Params& attributes)
{
    DataClassLoader::startItem(attributes);
    VornhelmScoringEventClass& e = *typedItem;
    // Each event-wide attribute has a fixed default, so an element without them has no points and
    // a zero random-offset rectangle.
    e.randOffsetBounds = attributes.getRect("randoffsetbounds", engine::Rect<int>(0, 0, 0, 0));
    e.offset = attributes.getVector2f("offset", kNoOffset);
    splitCommaList(attributes.getString("sounds", ""), e.sounds, true);
    splitCommaList(attributes.getString("splats", ""), e.splats, true);
    splitCommaList(attributes.getString("fx", ""), e.fx, true);
    e.points = attributes.getInt("points", 0);
    e.instantPoints = attributes.getBool("instantpoints", false);
}

bool VornhelmScoringEventClassLoader::onMsgDispatch(const engine::Params& attributes)
{
    // A missing or empty message attribute adds nothing; otherwise the text is trimmed and
    // lower-cased, so " Bonus " is stored as "bonus".
    const std::string written = attributes.getString("message", "");
    if (written.empty())
        return true;
    std::string message;
    trimCopy(written, message);
    typedItem->messages.emplace_back(kNoOffset, toLowerCopy(message), attributes.getFloat("delay", 0.0f));
    return true;
}

bool VornhelmScoringEventClassLoader::onSubEvent(const engine::Params& attributes)
{
    // The result of readPlacedItem is ignored: a nameless sub-event is not added and the handler
    // still returns true.
    readPlacedItem(attributes, typedItem->subEvents);
    return true;
}

bool VornhelmScoringEventClassLoader::onSound(const engine::Params& attributes)
{
    // Unlike readPlacedItem, no offset is read here, so a sound written as a child always gets a
    // zero offset.
    const std::string name = attributes.getString("name", "");
    if (!name.empty())
        typedItem->sounds.emplace_back(kNoOffset, name, attributes.getFloat("delay", 0.0f));
    return true;
}

bool VornhelmScoringEventClassLoader::onFx(const engine::Params& attributes)
{
    // killevent is read only when an item was kept, so back() is the effect just added.
    if (readPlacedItem(attributes, typedItem->fx))
        typedItem->fx.back().killEvent = attributes.getString("killevent", "");
    return true;
}

bool VornhelmScoringEventClassLoader::onSplat(const engine::Params& attributes)
{
    // Same rule as onFx; overridelifetime stays 0 when the attribute is absent.
    if (readPlacedItem(attributes, typedItem->splats)) {
        ItemDesc& splat = typedItem->splats.back();
        splat.overrideLifetime = attributes.getFloat("overridelifetime", 0.0f);
        splat.killEvent = attributes.getString("killevent", "");
    }
    return true;
}

bool VornhelmScoringEventClassLoader::onCoin(const engine::Params& attributes)
{
    VornhelmScoringEventClass::CoinDesc coin;
    coin.anim = attributes.getString("anim", "");
    coin.value = attributes.getInt("value", 0);
    // Both checks run before anything is stored: a coin with an anim but value 0 or -5, or one
    // with no anim, is reported as a fatal error.
    if (coin.anim.empty() || coin.value <= 0)
        engine::fatalErrorNoBox("NEED ANIM AND POSITIVE VALUE FOR COINS IN SCORING EVENTS!");
    coin.offs = attributes.getVector2f("offs", kNoOffset);
    coin.randOffsRadius = attributes.getFloat("randoffsradius", 0.0f);
    coin.startScale = attributes.getFloat("startscale", 1.0f);
    coin.coinFx = attributes.getString("coinfx", "");
    coin.delay = attributes.getFloat("delay", 0.0f);
    typedItem->coins.push_back(coin);
    return true;
}

bool VornhelmScoringEventClassLoader::onStar(const engine::Params& attributes)
{
    // No attribute is required: every star child adds one entry, and a bare star gets scale 1,
    // velocity 100, no delay and no offset.
    VornhelmScoringEventClass::StarDesc star;
    star.offs = attributes.getVector2f("offs", kNoOffset);
    star.randOffsRadius = attributes.getFloat("randoffsradius", 0.0f);
    star.startScale = attributes.getFloat("startscale", 1.0f);
    star.velocity = attributes.getFloat("velocity", 100.0f);
    star.delay = attributes.getFloat("delay", 0.0f);
    typedItem->stars.push_back(star);
    return true;
}
