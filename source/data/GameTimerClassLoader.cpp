/*
 * Reads a "gametimer" element into its GameTimerClass and each "segment" child into the ordered
 * segment set. A counter, reset in startItem and raised by 10 per segment, supplies the default
 * rotation mark and end fraction of segments that leave them out.
 */
#include "source/data/GameTimerClassLoader.h"

#include "engine/StringUtil.h"

namespace {

// Degrees times this gives radians: a "rotationmark" of 90 becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;

} // namespace

void GameTimerClassLoader::registerTagHandlers()
{
    DataClassLoader::registerTagHandlers();
    Dispatcher::addOpenTagHandler(kDispatcherRoot, "segment", &GameTimerClassLoader::onSegment);
}

void GameTimerClassLoader::startItem(const engine::Params& a)
{
    DataClassLoader::startItem(a);
    // Reset per element, so the first segment of every timer defaults to 10 again.
    segmentCounter_ = 0.0f;
    GameTimerClass& t = *typedItem;
    t.name = itemName;
    t.layout = a.getString("layout", "");
    t.warningTime = a.getFloat("warningtime", 30.0f);
    t.countdownEvent = a.getString("countdownevent", "");
    t.superWarningTime = a.getFloat("superwarningtime", 10.0f);
    t.superCountdownEvent = a.getString("supercountdownevent", "");
    t.countdownOffset = a.getVector2f("countdownoffset", engine::Vector2<float>(0.0f, 0.0f));
    t.clipperBounds = a.getRect("clipperbounds", engine::Rect<int>(-1000, -1000, 1000, 1000));
}

bool GameTimerClassLoader::onSegment(const engine::Params& a)
{
    segmentCounter_ += 10.0f;
    GameTimerClass::Segment segment;
    // The default is the counter read as degrees: a third segment without "rotationmark" turns to
    // 30 degrees, about 0.5236 radians.
    segment.rotationMark = a.getFloat("rotationmark", segmentCounter_) * kDegreesToRadians;
    // The set orders segments by this value, so a written "timealpha" can place a segment ahead of
    // segments written before it.
    segment.timeAlpha = a.getFloat("timealpha", segmentCounter_);
    segment.explodeEvent = a.getString("explodeevent", "");
    segment.timerFace = a.getString("timerface", "");
    segment.sunImgAttach = a.getString("sunimgattach", "");
    segment.tooltip = a.getString("tooltip", "");
    splitCommaList(a.getString("rotatecomponents", ""), segment.rotateComponents, true);
    splitCommaList(a.getString("sounds", ""), segment.sounds, true);
    segment.midasEvent = a.getString("midasevent", "");
    segment.midasState = a.getString("midasstate", "");
    // A segment ending where another does is dropped.
    typedItem->segments.insert(segment);
    return true;
}
