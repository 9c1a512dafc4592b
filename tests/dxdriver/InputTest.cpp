// The window's events as the engine's signals over the fake back ends: keys,
// repeats and characters, the system keys, clamped mouse positions, the wheel,
// the capture while buttons are held, the pointer entering and leaving, the
// activation, and the mouse object's relative mode.
#include "EngineTestFixture.h"
#include "SignalRecorder.h"

#include "platform/KeyCodes.h"

namespace enginetest {
namespace {

using plat::EventType;

// Fixture for the input tests. SetUp connects the recorder to the engine when it initialises, and
// each update runs the action stored under that frame's number. Tests fill `actions`, push events
// and set the quit frame before calling run(); the helpers below build the raw window events.
class Input : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The hooks capture this, so the recorder and the action map must outlive the run. Because
        // std::map keys are unique, a frame can hold at most one action.
        prepareApp([this](TestApplication& app) {
            app.onInit = [this](engine::Engine* engine) { recorder.connect(engine); };
            app.onUpdate = [this](engine::UpdateContext* context) {
                // A frame with no entry does nothing. Assigning to the same frame twice replaces
                // the earlier action.
                auto it = actions.find(context->frameNumber);
                if (it != actions.end())
                    it->second();
            };
        });
    }

    // Only the type, position and button are set; every other field keeps plat::Event's default.
    // The button defaults to the left one.
    plat::Event mouse(EventType type, int x, int y, int button = plat::ButtonLeft)
    {
        plat::Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }

    // `system` marks the event as the window reported it with Alt held. `repeat` fills
    // repeatCount, which the recorder prints after the key code.
    plat::Event key(EventType type, int code, bool system = false, int repeat = 0)
    {
        plat::Event e;
        e.type = type;
        e.key = code;
        e.system = system;
        e.repeatCount = repeat;
        return e;
    }

    // Pushes the events before the run: they reach the window before frame 0.
    void pushAll(const std::vector<plat::Event>& list)
    {
        for (const plat::Event& e : list)
            events_->push(e);
    }

    // Keeps only the cursor back end's calls that begin with "capture". rfind with position 0 is a
    // prefix test that looks nowhere else in the string.
    std::vector<std::string> captureCalls() const
    {
        std::vector<std::string> out;
        for (const std::string& call : cursors_->calls()) {
            if (call.rfind("capture", 0) == 0)
                out.push_back(call);
        }
        return out;
    }

    // Collects one text line per engine signal heard, in the order the signals fired.
    SignalRecorder recorder;
    // Frame number to the callback run in that frame's update.
    std::map<uint64_t, std::function<void()>> actions;
};

// Events pushed before the run are all handled before frame 0's update, so quitting at frame 0 is
// enough. 'W' is code 87, and each repeat carries its count of 1.
TEST_F(Input, AHeldKeyGivesOneDownThenRepeatsThenOneUp)
{
    pushAll({key(EventType::KeyDown, 'W'), key(EventType::KeyRepeat, 'W', false, 1),
             key(EventType::KeyRepeat, 'W', false, 1), key(EventType::KeyUp, 'W')});
    quitAtFrame(0);
    run();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"keydown 87", "repeat 87 1", "repeat 87 1", "keyup 87"}));
}

// Keys flagged as system, and F10 on its own, raise no signal. F4 without the flag passes as an
// ordinary key (115). The system F4 pushed in frame 1 ends the run with exit code 0, well before
// frame 50.
TEST_F(Input, AltKeysAndF10AreSwallowedAndAltF4Closes)
{
    pushAll({key(EventType::KeyDown, plat::vk::Menu, true), key(EventType::KeyDown, 'X', true),
             key(EventType::KeyRepeat, 'X', true, 1), key(EventType::KeyUp, 'X', true),
             key(EventType::KeyDown, plat::vk::F10), key(EventType::KeyUp, plat::vk::F10),
             key(EventType::KeyDown, plat::vk::F4)});
    // Pushed from frame 1's update so that it arrives after every event queued before the run.
    actions[1] = [this] { events_->push(key(EventType::KeyDown, plat::vk::F4, true)); };
    quitAtFrame(50); // not reached: Alt+F4 ends the run first
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"keydown 115"})); // F4 without Alt is a key
    // Fewer than five recorded frames shows that the run ended through the close, not through
    // quitAtFrame(50).
    EXPECT_LT(record_.frames.size(), 5u);
}

// One window key event as a test case lists it. The test gives repeats a count of 1 and every
// other stroke 0.
struct KeyStroke {
    EventType type;
    int key;
    bool system; // as the window reports it: Alt held at that moment
};

// `name` becomes the suffix of the generated test's name. `heard` is the exact list of recorder
// lines the case must produce.
struct KeyStrokeCase {
    const char* name;
    std::vector<KeyStroke> strokes;
    std::vector<std::string> heard;
};

// Parameterised form of Input; it reuses the same SetUp, recorder and helpers.
class InputKeyPaths : public Input, public ::testing::WithParamInterface<KeyStrokeCase> {};

// Alt is a system key, and a key's release goes the way its press went: the
// release of Alt used to reach the game as a key-up of 18 without a key-down,
// and keys pressed or let go around Alt arrived half.
TEST_P(InputKeyPaths, NoKeyReachesTheGameHalf)
{
    for (const KeyStroke& stroke : GetParam().strokes)
        events_->push(key(stroke.type, stroke.key, stroke.system, stroke.type == EventType::KeyRepeat ? 1 : 0));
    quitAtFrame(0);
    run();
    EXPECT_EQ(recorder.lines, GetParam().heard);
}

// Short name used in the case tables below.
constexpr int kAlt = plat::vk::Menu;

// AltAlone: Alt's press and release give nothing. AltLetGoBeforeTheKey: X was pressed under Alt,
// so its later repeat and release stay hidden even with Alt up. AltPressedWhileAKeyIsHeld: X was
// pressed plainly, so its release is heard although flagged system. KeysAfterAlt: plain keys are
// heard again, including a lone release of Y (89).
INSTANTIATE_TEST_SUITE_P(
    Strokes, InputKeyPaths,
    ::testing::Values(
        KeyStrokeCase{"AltAlone", {{EventType::KeyDown, kAlt, true}, {EventType::KeyUp, kAlt, false}}, {}},
        KeyStrokeCase{"AltLetGoBeforeTheKey",
                      {{EventType::KeyDown, kAlt, true},
                       {EventType::KeyDown, 'X', true},
                       {EventType::KeyUp, kAlt, false},
                       {EventType::KeyRepeat, 'X', false},
                       {EventType::KeyUp, 'X', false}},
                      {}},
        KeyStrokeCase{"AltPressedWhileAKeyIsHeld",
                      {{EventType::KeyDown, 'X', false},
                       {EventType::KeyDown, kAlt, true},
                       {EventType::KeyUp, 'X', true},
                       {EventType::KeyUp, kAlt, true}},
                      {"keydown 88", "keyup 88"}},
        KeyStrokeCase{"KeysAfterAltAreTheGamesAgain",
                      {{EventType::KeyDown, kAlt, true},
                       {EventType::KeyUp, kAlt, true},
                       {EventType::KeyDown, 'X', false},
                       {EventType::KeyUp, 'X', false},
                       {EventType::KeyUp, 'Y', false}},
                      {"keydown 88", "keyup 88", "keyup 89"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Disconnects itself from keyDownSignal inside its own slot, so it records only the first key it
// receives.
class DisconnectingReceiver : public sigslot::HasSlots {
public:
    explicit DisconnectingReceiver(engine::Engine* engine) : engine_(engine) {}
    void keyDown(int key)
    {
        keys.push_back(key);
        engine_->keyDownSignal.disconnect(this);
    }
    std::vector<int> keys;

private:
    engine::Engine* engine_;
};

// The recorder, connected at init, must still hear both keys (65 and 66) although another receiver
// left the signal during the first emission.
TEST_F(Input, AReceiverThatDisconnectsInItsSlotDoesNotDisturbTheOthers)
{
    DisconnectingReceiver first(engine_.get());
    engine_->keyDownSignal.connect(&first, &DisconnectingReceiver::keyDown);
    pushAll({key(EventType::KeyDown, 'A'), key(EventType::KeyDown, 'B')});
    quitAtFrame(0);
    run();
    EXPECT_EQ(first.keys, (std::vector<int>{'A'}));
    EXPECT_EQ(recorder.starting("keydown"), (std::vector<std::string>{"keydown 65", "keydown 66"}));
}

// Each pushed character arrives as its own "char" line in order; the carriage return is passed
// through unchanged.
TEST_F(Input, CharactersArriveAsTyped)
{
    for (char c : std::string("Hi!\r"))
        events_->pushChar(c);
    quitAtFrame(0);
    run();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"char H", "char i", "char !", "char \r"}));
}

// A window position and the position the game should receive for it.
struct ClampCase {
    int x, y;
    int gameX, gameY;
};

// The expected values keep x within 0..799 and y within 0..599; for example (5000, -1) becomes
// (799, 0). The extra move after the table sets the final position, which getMousePosition reports
// after the run.
TEST_F(Input, MousePositionsAreClampedToTheClientArea)
{
    const std::vector<ClampCase> cases = {{10, 20, 10, 20},   {-5, 20, 0, 20},     {799, 599, 799, 599},
                                          {800, 600, 799, 599}, {5000, -1, 799, 0}, {-300, 900, 0, 599}};
    for (const ClampCase& c : cases)
        events_->push(mouse(EventType::MouseMove, c.x, c.y));
    events_->push(mouse(EventType::MouseMove, 900, -40));
    quitAtFrame(0);
    run();
    std::vector<std::string> expected;
    for (const ClampCase& c : cases)
        expected.push_back("move " + std::to_string(c.gameX) + "," + std::to_string(c.gameY));
    expected.push_back("move 799,0");
    EXPECT_EQ(recorder.starting("move"), expected);
    EXPECT_EQ(*engine_->getMousePosition(), engine::Vector2<int>(799, 0));
}

// Wheel positions are clamped like moves: (100, 700) becomes (100, 599) and (-20, 50) becomes (0,
// 50). The delta passes unchanged, so -240 is two steps down.
TEST_F(Input, TheWheelTurnsInStepsOf120AtAClampedPosition)
{
    plat::Event up = mouse(EventType::Wheel, 100, 700);
    up.wheelDelta = 120;
    plat::Event down = mouse(EventType::Wheel, -20, 50);
    down.wheelDelta = -240;
    pushAll({up, down});
    quitAtFrame(0);
    run();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"wheel 100,599 120", "wheel 0,50 -240"}));
}

// Capture is requested once at the first press and released only after the second button is up.
// Release positions are clamped too: (900, 700) becomes (799, 599). The middle press adds no
// signal and no capture call, and the button mask reads 0 in frame 0.
TEST_F(Input, TheCaptureIsHeldUntilBothButtonsAreUp)
{
    pushAll({mouse(EventType::ButtonDown, 50, 60, plat::ButtonLeft),
             mouse(EventType::ButtonDown, 55, 65, plat::ButtonRight),
             mouse(EventType::ButtonUp, 900, 700, plat::ButtonLeft),
             mouse(EventType::ButtonUp, -10, -10, plat::ButtonRight),
             mouse(EventType::ButtonDown, 1, 2, plat::ButtonMiddle)});
    actions[0] = [this] { EXPECT_EQ(engine_->getMouseButtons(), 0); };
    quitAtFrame(0);
    run();
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"leftdown 50,60", "rightdown 55,65", "leftup 799,599",
                                                        "rightup 0,0"}));
    EXPECT_EQ(captureCalls(), (std::vector<std::string>{"capture 1", "capture 0"}));
}

// Each action pushes an event that is handled before the next frame's update, where its effect is
// checked. The cursor is applied only while the pointer is inside the window. A wheel event
// outside applies nothing; popping falls back to the cursor below; an empty stack or a disabled
// cursor shows the arrow.
TEST_F(Input, TheCursorShowsWhileThePointerIsInTheWindow)
{
    // Captured by reference; it lives until run() returns, so the actions can share it.
    plat::CursorHandle hand = nullptr;
    actions[0] = [this] {
        engine_->pushCursor(209);
        events_->pushType(EventType::MouseEnter);
    };
    actions[1] = [this] {
        // ASSERT inside the lambda returns only from the lambda, not from the test.
        ASSERT_EQ(cursors_->current(), engine_->getCursorStack().top());
        EXPECT_TRUE(engine_->isMouseInside());
        events_->pushType(EventType::MouseLeave);
    };
    actions[2] = [this, &hand] {
        EXPECT_FALSE(engine_->isMouseInside());
        engine_->pushCursor(210);
        hand = engine_->getCursorStack().top();
        events_->push(mouse(EventType::Wheel, 5, 5)); // outside nothing is set
    };
    actions[3] = [this, &hand] {
        EXPECT_NE(cursors_->current(), hand);
        events_->pushType(EventType::MouseEnter);
    };
    actions[4] = [this, &hand] {
        EXPECT_EQ(cursors_->current(), hand);
        engine_->popCursor();
        events_->push(mouse(EventType::MouseMove, 5, 5));
    };
    actions[5] = [this] {
        EXPECT_EQ(cursors_->current(), engine_->getCursorStack().top());
        EXPECT_EQ(cursors_->made(cursors_->current())->resourceId, 209);
        engine_->popCursor();
        events_->push(mouse(EventType::MouseMove, 6, 5));
    };
    actions[6] = [this] {
        EXPECT_EQ(cursors_->current(), cursors_->arrow()); // an empty stack shows the arrow
        engine_->pushCursor(212);
        engine_->setCursorEnabled(false);
        events_->push(mouse(EventType::MouseMove, 7, 5));
    };
    actions[7] = [this] {
        EXPECT_EQ(cursors_->current(), cursors_->arrow()); // disabled: the window's own arrow
        engine_->setCursorEnabled(true);
        events_->push(mouse(EventType::MouseMove, 8, 5));
    };
    actions[8] = [this] { EXPECT_EQ(cursors_->made(cursors_->current())->resourceId, 212); };
    quitAtFrame(8);
    run();
    // Frames 0 to 8 must all have run, so every action was reached.
    EXPECT_GE(record_.frames.size(), 9u);
}

// A move with no enter event still marks the pointer as inside. While a button is held after a
// leave, moves, even one clamped back into range, keep it outside. After the release, the next
// move makes it inside again.
TEST_F(Input, AMoveCountsAsInsideUnlessAButtonHoldsThePointerOutside)
{
    actions[0] = [this] {
        engine_->pushCursor(209);
        EXPECT_FALSE(engine_->isMouseInside());
        events_->push(mouse(EventType::MouseMove, 5, 5)); // no enter was reported
    };
    actions[1] = [this] {
        EXPECT_TRUE(engine_->isMouseInside());
        EXPECT_EQ(cursors_->current(), engine_->getCursorStack().top());
        events_->push(mouse(EventType::ButtonDown, 5, 5));
        events_->pushType(EventType::MouseLeave);
        events_->push(mouse(EventType::MouseMove, 900, 5)); // dragged outside
    };
    actions[2] = [this] {
        EXPECT_FALSE(engine_->isMouseInside());
        events_->push(mouse(EventType::ButtonUp, 900, 5));
        events_->push(mouse(EventType::MouseMove, 100, 5)); // back over the window
    };
    actions[3] = [this] { EXPECT_TRUE(engine_->isMouseInside()); };
    quitAtFrame(3);
    run();
}

// The added onActivation hook sets the target rate. The frame interval is 65535 divided by fps:
// 6553 at 10 fps and 1092 at 60.
TEST_F(Input, ActivationReachesTheDisplayAndChangesTheFrameRate)
{
    // The init-capture copies the current hook before prepareApp_ is replaced, so calling previous
    // does not recurse into this lambda.
    prepareApp_ = [this, previous = prepareApp_](TestApplication& app) {
        previous(app);
        app.onActivation = [this](bool active) { engine_->setTargetFps(active ? 60 : 10); };
    };
    actions[0] = [this] { events_->pushActivate(false); };
    actions[1] = [this] {
        EXPECT_FALSE(engine_->getDisplay()->isActive());
        EXPECT_EQ(engine_->getFrameInterval(), 65535 / 10);
        events_->pushActivate(true);
    };
    actions[2] = [this] {
        EXPECT_TRUE(engine_->getDisplay()->isActive());
        EXPECT_EQ(engine_->getFrameInterval(), 65535 / 60);
    };
    quitAtFrame(2);
    run();
}

// Capturing hides the pointer, confines it and warps it to the client centre (400, 300). Moves
// then arrive as motion from the centre, for example (410, 295) gives (10, -5), and the pointer is
// warped back each frame. releaseCapture restores visibility, the confinement and the global
// position set before the run, after which moves are absolute again.
TEST_F(Input, ACapturedMouseReportsMovementAsDeltasFromTheCentre)
{
    cursors_->setGlobalPosition(plat::Point{321, 123});
    actions[0] = [this] {
        engine::Mouse* m = engine_->getMouse();
        ASSERT_NE(m, nullptr);
        recorder.connectMouse(m);
        EXPECT_TRUE(m->capture());
        // A second capture while already captured still reports success.
        EXPECT_TRUE(m->capture()); // already captured
        EXPECT_FALSE(cursors_->visible());
        EXPECT_TRUE(cursors_->confined());
        EXPECT_EQ(cursors_->windowPosition(), (plat::Point{400, 300}));
        events_->push(mouse(EventType::MouseMove, 410, 295));
    };
    actions[1] = [this] {
        // The frame took the movement before the update and put the pointer back.
        EXPECT_EQ(recorder.starting("motion"), (std::vector<std::string>{"motion 10,-5"}));
        EXPECT_EQ(cursors_->calls().back(), "warp 400,300");
        events_->push(mouse(EventType::MouseMove, 401, 300));
        events_->push(mouse(EventType::ButtonDown, 390, 310, plat::ButtonLeft));
        // The pointer was put back in the middle before it was released.
        events_->push(mouse(EventType::ButtonUp, 400, 300, plat::ButtonLeft));
    };
    actions[2] = [this] {
        // isButtonDown reads the back end's button state set here: button 1 is down, and 0 and 2
        // are not.
        cursors_->setButton(1, true);
        EXPECT_TRUE(engine_->getMouse()->isButtonDown(1));
        EXPECT_FALSE(engine_->getMouse()->isButtonDown(0));
        EXPECT_FALSE(engine_->getMouse()->isButtonDown(2));
        engine_->getMouse()->releaseCapture();
        EXPECT_TRUE(cursors_->visible());
        EXPECT_FALSE(cursors_->confined());
        EXPECT_EQ(cursors_->globalPosition(), (plat::Point{321, 123}));
        events_->push(mouse(EventType::MouseMove, 401, 300));
    };
    quitAtFrame(3);
    run();
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"motion 10,-5", "motion -10,10", "button down 0", "button up 0",
                                        "move 401,300"}));
    EXPECT_TRUE(captureCalls().empty()); // the relative mode needs no button capture
}

} // namespace
} // namespace enginetest
