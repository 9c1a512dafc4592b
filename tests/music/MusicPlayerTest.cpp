// The music player's state table and the sequences that follow from it,
// against a fake music library that logs every call; and the counted state
// machine it runs on.
#include "music/AbstractStateMgr.h"
#include "music/BassMusicPlayer.h"
#include "tests/music/FakeBass.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

namespace {

using musictest::FakeBass;
using Calls = std::vector<std::string>;

// The fake table is installed before instance(), so the player acquires the library on the fake.
// take() then discards the start-up calls (Init, SetConfig, Start), leaving later checks only the
// calls the tests cause. TearDown destroys the player before removing the source.
class MusicPlayerTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        TavroBassInstance::setTableSource([this] { return fake.table(); });
        player = BassMusicPlayer::instance();
        fake.take();
    }
    void TearDown() override
    {
        BassMusicPlayer::destroyInstance();
        TavroBassInstance::setTableSource(nullptr);
    }

    RefPtr<GameMusicClip> music(const std::string& file, float fadeIn = 0.0f, float fadeOut = 0.0f,
                                float volume = 1.0f, bool loop = true, int32_t offset = 0)
    {
        // The argument order is file, fade-in seconds, fade-out seconds, volume, loop, start
        // offset.
        return RefPtr<GameMusicClip>(new GameMusicClip(file, fadeIn, fadeOut, volume, loop, offset));
    }
    std::string state() const { return player->getState()->name(); }
    void update() { player->update(nullptr); }
    // What starting a clip asks of the library.
    static Calls start(uint32_t h, const char* flags, int volume, int fadeInMs = 0, uint64_t position = 0)
    {
        // The expected call sequence is: stop, set position, set flags, then volume, then play.
        // With a fade-in, volume is first set to 0 and then slid to the target. For example,
        // start(2, "0x400000", 100, 500) expects "ChannelSetAttributes 2 -1 0 -101" followed by
        // "ChannelSlideAttributes 2 -1 100 -101 500".
        const std::string n = std::to_string(h);
        Calls calls{"ChannelStop " + n, "ChannelSetPosition " + n + " " + std::to_string(position),
                    "ChannelSetFlags " + n + " " + flags};
        if (fadeInMs > 0) {
            calls.push_back("ChannelSetAttributes " + n + " -1 0 -101");
            calls.push_back("ChannelSlideAttributes " + n + " -1 " + std::to_string(volume) + " -101 "
                            + std::to_string(fadeInMs));
        } else {
            calls.push_back("ChannelSetAttributes " + n + " -1 " + std::to_string(volume) + " -101");
        }
        calls.push_back("ChannelPlay " + n + " 0");
        return calls;
    }
    static Calls twice(const Calls& calls)
    {
        // Starting from silence logs the whole start sequence twice, so tests expect it doubled.
        Calls out = calls;
        out.insert(out.end(), calls.begin(), calls.end());
        return out;
    }
    // Plays m from silence: it is streaming (or playing its module) afterwards.
    void startFromSilence(GameMusicClip* m)
    {
        // play alone makes no library calls. The first update passes through Stopping and the
        // second starts the piece, after which the log is cleared.
        player->play(m);
        update();
        update();
        ASSERT_EQ(state(), "Play");
        ASSERT_EQ(player->getCurrentMusic(), m);
        fake.take();
    }

    FakeBass fake;
    BassMusicPlayer* player = nullptr;
};

TEST_F(MusicPlayerTest, StartsInPauseWithoutMusic)
{
    EXPECT_EQ(state(), "Pause");
    EXPECT_EQ(player->getCurrentMusic(), nullptr);
    EXPECT_EQ(player->getNextMusic(), nullptr);
    EXPECT_EQ(player->getCurrentClip(), nullptr);
    EXPECT_FALSE(player->isStopping());
    EXPECT_EQ(BassMusicPlayer::instance(), player);
    // Playing nothing leaves the player in Pause.
    player->play(nullptr);
    EXPECT_EQ(state(), "Pause");
}

TEST_F(MusicPlayerTest, FromSilenceMusicStartsOnTheSecondUpdate)
{
    // The volume 0.8 becomes the integer 80 in the library calls. Looping clips get flags
    // 0x400004, while the clips here that do not loop get 0x400000.
    auto m = music("music/title.ogg", 0.0f, 1.0f, 0.8f, true);
    player->play(m);
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(player->getNextMusic(), m.get());
    EXPECT_EQ(fake.take(), Calls{});
    update();
    // Even with nothing playing, the first update goes through Stopping before any stream is
    // opened.
    EXPECT_EQ(state(), "Stopping");
    EXPECT_EQ(fake.take(), Calls{});
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(player->getCurrentMusic(), m.get());
    EXPECT_EQ(player->getNextMusic(), nullptr);
    // The clip is started by the switch and again by Play's enter.
    Calls expected{"StreamCreateFile music/title.ogg -> 1"};
    for (const auto& call : twice(start(1, "0x400004", 80)))
        expected.push_back(call);
    EXPECT_EQ(fake.take(), expected);
    // The clip got stream handle 1, and the fake reports channel 1 as active.
    EXPECT_EQ(fake.channels[1].active, 1);
    update();
    EXPECT_EQ(state(), "Play");
}

TEST_F(MusicPlayerTest, SwitchingFadesTheCurrentPieceOutThenStartsTheNextWithItsFadeIn)
{
    auto m = music("m.ogg", 0.0f, 1.5f);
    auto n = music("n.mp3", 0.5f, 0.0f, 1.0f, false);
    startFromSilence(m);
    player->play(n);
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(fake.take(), Calls{});
    update();
    EXPECT_EQ(state(), "Stopping");
    EXPECT_TRUE(player->isStopping());
    // The fade-out time becomes milliseconds: 1.5 s gives 1500 in the slide.
    EXPECT_EQ(fake.take(), Calls{"ChannelSlideAttributes 1 -1 -2 -101 1500"});
    // The library still plays the fade.
    update();
    update();
    EXPECT_TRUE(player->getState()->isPlaying());
    EXPECT_EQ(fake.take(), Calls{});
    // The fade ends only when the library reports the channel finished. Until then isPlaying stays
    // true and updates issue nothing.
    fake.finish(1);
    EXPECT_FALSE(player->getState()->isPlaying());
    // The update after the end frees stream 1 and clears the clip. The one after that opens and
    // starts n.
    update();
    EXPECT_FALSE(player->isStopping());
    EXPECT_EQ(player->getCurrentClip(), nullptr);
    EXPECT_EQ(fake.take(), Calls{"StreamFree 1"});
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(player->getCurrentMusic(), n.get());
    Calls expected{"StreamCreateFile n.mp3 -> 2"};
    // n has a 0.5 s fade-in (500 ms), does not loop (flags 0x400000), and has volume 1.0, which
    // becomes 100.
    for (const auto& call : twice(start(2, "0x400000", 100, 500)))
        expected.push_back(call);
    EXPECT_EQ(fake.take(), expected);
    // Only n's stream is still open, because m's stream was freed.
    EXPECT_EQ(fake.openStreams(), 1);
}

TEST_F(MusicPlayerTest, PlayingTheMusicThatPlaysChangesNothingButDuringItsFadeOutItStartsAgain)
{
    auto m = music("m.ogg", 0.0f, 1.0f);
    startFromSilence(m);
    // Asking for the piece that already plays leaves state and library untouched.
    player->play(m);
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(fake.take(), Calls{});

    player->getState()->stop();
    EXPECT_EQ(state(), "Stopping");
    // During the fade-out the same piece is queued again as next. Once the old stream ends, it
    // reopens on a new stream, handle 2.
    player->play(m);
    EXPECT_EQ(player->getNextMusic(), m.get());
    fake.finish(1);
    update();
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(player->getCurrentMusic(), m.get());
    EXPECT_EQ(fake.openStreams(), 1);
    EXPECT_EQ(fake.channels[2].active, 1);
}

TEST_F(MusicPlayerTest, AFadeOutTimeOfZeroStopsAtOnceAndTheNextPieceStartsOnTheFollowingUpdate)
{
    startFromSilence(music("m.wav"));
    auto n = music("n.ogg");
    player->play(n);
    update();
    // With a fade-out of 0 the channel is stopped outright instead of slid.
    EXPECT_EQ(fake.take(), Calls{"ChannelStop 1"});
    update();
    EXPECT_EQ(fake.take(), Calls{"StreamFree 1"});
    update();
    EXPECT_EQ(player->getCurrentMusic(), n.get());
    EXPECT_EQ(state(), "Play");
}

TEST_F(MusicPlayerTest, APieceThatEndsLeavesPauseAndTheNextPlayRestartsItBeforeSwitching)
{
    auto m = music("m.ogg", 0.0f, 0.5f, 1.0f, false);
    startFromSilence(m);
    // A piece that does not loop ends. The next update pauses its channel and keeps the clip and
    // stream 1 as current.
    fake.finish(1);
    update();
    EXPECT_EQ(state(), "Pause");
    EXPECT_EQ(fake.take(), Calls{"ChannelPause 1"});
    EXPECT_EQ(player->getCurrentMusic(), m.get());
    ASSERT_NE(player->getCurrentClip(), nullptr);
    EXPECT_EQ(player->getCurrentClip()->stream, 1u);

    auto n = music("n.ogg");
    player->play(n);
    EXPECT_EQ(state(), "Play");
    // From Pause, play first restarts the ended clip at once on stream 1. The next update fades it
    // out over its own 0.5 s before n takes over.
    EXPECT_EQ(fake.take(), start(1, "0x400000", 100));
    update();
    EXPECT_EQ(fake.take(), Calls{"ChannelSlideAttributes 1 -1 -2 -101 500"});
    fake.finish(1);
    update();
    update();
    EXPECT_EQ(player->getCurrentMusic(), n.get());
    EXPECT_EQ(fake.openStreams(), 1);
}

TEST_F(MusicPlayerTest, SwitchingOffStopsAtOnceAndSwitchingOnStartsThePieceAgain)
{
    // The start offset is 3. It must reappear as the position of the new stream.
    auto m = music("m.ogg", 0.0f, 2.0f, 1.0f, true, 3);
    startFromSilence(m);
    player->getState()->setEnabled(false);
    EXPECT_EQ(state(), "Disabled");
    // Switching off stops and frees the stream and pauses the library output. The current piece
    // moves back to next, so switching on again can replay it.
    EXPECT_EQ(fake.take(), (Calls{"ChannelStop 1", "StreamFree 1", "Pause"}));
    EXPECT_EQ(player->getNextMusic(), m.get());
    EXPECT_EQ(player->getCurrentMusic(), nullptr);
    EXPECT_FALSE(player->getState()->isPlaying());
    update();
    // A second switch-off while already Disabled issues no calls.
    player->getState()->setEnabled(false);
    EXPECT_EQ(fake.take(), Calls{});

    player->getState()->setEnabled(true);
    EXPECT_EQ(state(), "Stopping");
    // Switching on restarts the library output and enters Stopping. The next update opens a new
    // stream, 2, and starts the piece.
    EXPECT_EQ(fake.take(), Calls{"Start"});
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(player->getCurrentMusic(), m.get());
    const auto calls = fake.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "StreamCreateFile m.ogg -> 2");
    // calls[0] opens the stream and calls[1] is ChannelStop, so calls[2] shows the start position
    // 3.
    EXPECT_EQ(calls[2], "ChannelSetPosition 2 3");
}

TEST_F(MusicPlayerTest, TurningMusicOffAndOnDoesNotLeakStreams)
{
    startFromSilence(music("m.ogg"));
    for (int i = 0; i < 5; ++i) {
        player->getState()->setEnabled(false);
        // Every switch-off frees the stream, and every switch-on with an update opens exactly one.
        EXPECT_EQ(fake.openStreams(), 0);
        player->getState()->setEnabled(true);
        update();
        EXPECT_EQ(state(), "Play");
        EXPECT_EQ(fake.openStreams(), 1);
    }
}

TEST_F(MusicPlayerTest, MusicVolumeAlsoSetsTheModuleVolume)
{
    const struct {
        float volume;
        int value;
    } cases[] = {{0.555f, 55}, {1.0f, 100}, {0.0f, 0}, {1.5f, 100}, {-0.5f, 0}};
    for (const auto& c : cases) {
        player->setVolume(c.volume);
        EXPECT_EQ(fake.take(), (Calls{"SetConfig 5 " + std::to_string(c.value), "SetConfig 6 " + std::to_string(c.value)}))
            << c.volume;
    }
}

TEST_F(MusicPlayerTest, ModulesAreFoundByTheirWholeNameAndStartAtTheOffsetsLowSixteenBits)
{
    player->addClip("bonus.mod", "music/bonus.mod");
    // The name is already registered, so this file is never loaded: only two MusicLoad calls are
    // made. Modules are loaded when added, taking handles 1 and 2.
    player->addClip("bonus.mod", "music/other.mod");
    player->addClip("noext", "music/plain.mod");
    EXPECT_EQ(fake.take(), (Calls{"MusicLoad music/bonus.mod -> 1", "MusicLoad music/plain.mod -> 2"}));
    // 65537 is 0x10001. Its low sixteen bits are 1, which is the start position expected below,
    // and the volume 0.5 becomes 50.
    auto m = music("bonus.mod", 0.0f, 0.0f, 0.5f, true, 65537);
    player->play(m);
    update();
    update();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(fake.take(), twice(start(1, "0x400004", 50, 0, 1)));
    // A module is stopped, never freed, when another piece takes over.
    player->play(music("noext"));
    // The first update stops module 1 at once (fade-out 0). The following updates start module 2
    // with the doubled sequence.
    update();
    update();
    update();
    Calls expected{"ChannelStop 1"};
    for (const auto& call : twice(start(2, "0x400004", 100)))
        expected.push_back(call);
    EXPECT_EQ(fake.take(), expected);
    // The stopped module keeps its loaded handle, so it can be played again by name.
    EXPECT_EQ(fake.channels[1].freed, false);
}

TEST_F(MusicPlayerTest, StreamsAreChosenByTheLowerCasedExtension)
{
    const struct {
        const char* file;
        bool streamed;
    } cases[] = {{"music/Title.OGG", true}, {"a.Mp3", true}, {"b.WAV", true}, {"c.mod", false},
                 {"no_dot", false}, {"d.ogg.bak", false}, {"dir.ogg/file", false}};
    for (const auto& c : cases) {
        // Each case gets a fresh player and an empty log and call list, so nothing carries over
        // from the case before.
        BassMusicPlayer::destroyInstance();
        player = BassMusicPlayer::instance();
        fake.take();
        engine().clearLog();
        player->play(music(c.file));
        update();
        update();
        const auto calls = fake.take();
        if (c.streamed) {
            ASSERT_FALSE(calls.empty()) << c.file;
            // rfind with position 0 only matches at the start, so this checks that the first call
            // opens a stream for this exact file.
            EXPECT_EQ(calls[0].rfind("StreamCreateFile " + std::string(c.file), 0), 0u) << c.file;
            EXPECT_EQ(state(), "Play") << c.file;
        } else {
            EXPECT_EQ(calls, Calls{}) << c.file;
            // A name that is not a streamed file and not a registered clip logs this one line and
            // plays nothing.
            EXPECT_EQ(engine().getLog(), "failed to find a clip for '" + std::string(c.file) + "'\n") << c.file;
            EXPECT_EQ(state(), "Pause") << c.file;
            EXPECT_EQ(player->getCurrentClip(), nullptr);
        }
    }
}

TEST_F(MusicPlayerTest, MusicThatCannotBeOpenedLeavesThePlayerSilentlyInPause)
{
    // Files listed in missing fail to open in the fake. The module is still registered, but
    // without a handle.
    fake.missing = {"gone.ogg", "gone.mod"};
    player->addClip("gone", "gone.mod");
    ASSERT_NE(player->getClip("gone"), nullptr);
    EXPECT_FALSE(player->getClip("gone")->hasHandle());
    for (const char* file : {"gone.ogg", "gone"}) {
        engine().clearLog();
        player->play(music(file));
        update();
        update();
        EXPECT_EQ(state(), "Pause") << file;
        EXPECT_EQ(player->getCurrentClip(), nullptr) << file;
        // A file that cannot be opened leaves Pause and no clip, and unlike an unknown name it
        // logs nothing.
        EXPECT_EQ(engine().getLog(), "") << file;
    }
    // And the next piece still plays.
    player->play(music("fine.ogg"));
    update();
    update();
    EXPECT_EQ(state(), "Play");
}

TEST_F(MusicPlayerTest, PausePlayAndStopFollowTheTable)
{
    auto m = music("m.ogg", 0.0f, 1.0f, 0.5f);
    // Pause without a clip.
    EXPECT_FALSE(player->getState()->isPlaying());
    // In Pause without a clip, pause and stop make no calls and keep Pause.
    player->getState()->pause();
    player->getState()->stop();
    EXPECT_EQ(fake.take(), Calls{});
    EXPECT_EQ(state(), "Pause");

    startFromSilence(m);
    EXPECT_TRUE(player->getState()->isPlaying());
    // unpause in Play restarts the clip from position 0 with the full start sequence.
    player->getState()->unpause();
    EXPECT_EQ(fake.take(), start(1, "0x400004", 50));
    player->getState()->pause();
    EXPECT_EQ(state(), "Pause");
    EXPECT_EQ(fake.take(), Calls{"ChannelPause 1"});
    // stop from Pause only stops the channel. unpause afterwards starts it again and returns to
    // Play.
    player->getState()->stop();
    EXPECT_EQ(fake.take(), Calls{"ChannelStop 1"});
    player->getState()->unpause();
    EXPECT_EQ(state(), "Play");
    EXPECT_EQ(fake.take(), start(1, "0x400004", 50));

    // stop in Play slides to -2 over the 1 s fade-out and enters Stopping.
    player->getState()->stop();
    EXPECT_EQ(state(), "Stopping");
    EXPECT_EQ(fake.take(), Calls{"ChannelSlideAttributes 1 -1 -2 -101 1000"});
    player->getState()->unpause();
    EXPECT_EQ(fake.take(), Calls{});
    // In Stopping, unpause does nothing, but pause issues the same slide again and stays in
    // Stopping.
    player->getState()->pause();
    EXPECT_EQ(state(), "Stopping");
    EXPECT_EQ(fake.take(), Calls{"ChannelSlideAttributes 1 -1 -2 -101 1000"});
    player->play(m);
    // stop drops the queued next piece, so once the fade ends the player rests in Pause with no
    // clip.
    player->getState()->stop();
    EXPECT_EQ(player->getNextMusic(), nullptr);
    fake.finish(1);
    update();
    update();
    EXPECT_EQ(state(), "Pause");
    EXPECT_EQ(player->getCurrentClip(), nullptr);

    // Switching on is a no-op when music is already on.
    player->getState()->setEnabled(true);
    EXPECT_EQ(state(), "Pause");
    player->getState()->setEnabled(false);
    EXPECT_EQ(state(), "Disabled");
    // While Disabled, play only records the next piece. pause and unpause change nothing, and stop
    // clears the recorded piece.
    player->play(m);
    EXPECT_EQ(player->getNextMusic(), m.get());
    player->getState()->pause();
    player->getState()->unpause();
    player->getState()->stop();
    EXPECT_EQ(player->getNextMusic(), nullptr);
    EXPECT_EQ(state(), "Disabled");
}

TEST_F(MusicPlayerTest, DestroyingThePlayerStopsEverythingAndLetsTheLibraryGo)
{
    player->addClip("a", "a.mod");
    player->addClip("b", "b.mod");
    startFromSilence(music("m.ogg"));
    EXPECT_EQ(TavroBassInstance::getRefCount(), 1);
    BassMusicPlayer::destroyInstance();
    // Destruction stops the library output, frees each loaded module in the order added, then
    // frees the library, releasing the last reference.
    EXPECT_EQ(fake.take(), (Calls{"Stop", "MusicFree 1", "MusicFree 2", "Free"}));
    EXPECT_EQ(TavroBassInstance::current(), nullptr);
    EXPECT_EQ(TavroBassInstance::getRefCount(), 0);
    // The next use makes a new player on a new instance.
    player = BassMusicPlayer::instance();
    // instance() builds a new player, which runs the full start-up sequence again on a new
    // instance.
    EXPECT_EQ(fake.take(), (Calls{"Init 1 44100 0", "SetConfig 0 2000", "Start"}));
}

// --- the counted state machine -----------------------------------------------

struct Trace {
    // Each callback appends one entry, so the order of enter, exit and release can be checked.
    std::vector<std::string> events;
};

class TracedState : public State {
public:
    TracedState(Trace* trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    // The destructor entry shows when the machine drops its last hold on a state.
    ~TracedState() override { trace_->events.push_back(name_ + " gone"); }
    void enter() override { trace_->events.push_back(name_ + " enter"); }
    void exit() override { trace_->events.push_back(name_ + " exit"); }
    void suspend() override { trace_->events.push_back(name_ + " suspend"); }
    void resume() override { trace_->events.push_back(name_ + " resume"); }
    void hook(intptr_t argument) override { trace_->events.push_back(name_ + " hook " + std::to_string(argument)); }

protected:
    Trace* trace_;

private:
    std::string name_;
};

TEST(StateMgr, ChangeLeavesTheOldStateReleasesItAndEntersTheNew)
{
    Trace trace;
    {
        StateMgr machine;
        EXPECT_TRUE(machine.changeState(new TracedState(&trace, "a")));
        EXPECT_TRUE(machine.setState(new TracedState(&trace, "b")));
        machine.hook(7);
        machine.suspendAndEnter(new TracedState(&trace, "c"));
        machine.exitAndResume(new TracedState(&trace, "d"));
        EXPECT_FALSE(machine.isChanging());
    }
    // changeState and setState exit the old state, release it, then enter the new one. hook
    // forwards its argument to the current state. suspendAndEnter logs suspend and release of b
    // before c enters. exitAndResume exits and releases c, then resumes d rather than entering it.
    // d is released only when the machine goes out of scope.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a enter", "a exit", "a gone", "b enter", "b hook 7",
                                                      "b suspend", "b gone", "c enter", "c exit", "c gone",
                                                      "d resume", "d gone"}));
}

// Changes its machine's state from inside its own update.
class SelfReplacingState : public TracedState {
public:
    SelfReplacingState(Trace* trace, StateMgr* machine) : TracedState(trace, "self"), machine_(machine) {}
    void update(engine::UpdateContext*) override
    {
        // The old state is exited and the new one entered during this call, yet this object stays
        // alive until its update returns.
        machine_->changeState(new TracedState(trace(), "next"));
        // Still alive here: the machine holds the state for the whole call.
        trace()->events.push_back(std::string("after change, changing=") + (machine_->isChanging() ? "1" : "0"));
    }
    Trace* trace() { return trace_; }

private:
    StateMgr* machine_;
};

TEST(StateMgr, StateReplacingItselfDuringItsUpdateIsSafe)
{
    Trace trace;
    StateMgr machine;
    auto* self = new SelfReplacingState(&trace, &machine);
    machine.changeState(self);
    machine.update(nullptr);
    // "self gone" comes last: the old state is released only after its update returned.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"self enter", "self exit", "next enter",
                                                      "after change, changing=0", "self gone"}));
}

TEST(StateMgr, TypedMachineRefusesUntypedStates)
{
    Trace trace;
    AbstractStateMgr<TracedState> machine;
    State* untyped = new TracedState(&trace, "u");
    // The machine refuses this pointer, so hold is the only owner and frees it at scope end.
    RefPtr<State> hold(untyped);
    // The refusal goes by the pointer's declared type. The object is a TracedState, but passed as
    // State* it is refused. The same class passed as TracedState* is accepted.
    EXPECT_FALSE(machine.changeState(untyped));
    EXPECT_FALSE(machine.setState(untyped));
    EXPECT_EQ(machine.getState(), nullptr);
    auto* typed = new TracedState(&trace, "t");
    EXPECT_TRUE(machine.changeState(typed));
    EXPECT_EQ(machine.getState(), typed);
}

} // namespace
