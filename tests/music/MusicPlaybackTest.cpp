// The music player on our own music library over the manual mixer: the game's
// Ogg, WAV, MP3 and module music, loops, fades, the music volume, switching
// music off, and music mixed with sound effects through the one output.
#include "engine/MemoryInputStream.h"
#include "music/BassMusicPlayer.h"
#include "music/TavroBassInstance.h"
#include "platform/Audio.h"
#include "platform/AudioTestFiles.h"
#include "simplesound/SimpleSoundDX.h"
#include "engine/SoundHandle.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using audiotest::Bytes;

// VH_GAMEDATA_DIR comes from the build. Only its music folder is used here.
std::string gameMusic(const std::string& name)
{
    return std::string(VH_GAMEDATA_DIR) + "/music/" + name;
}

// Mean of the absolute left samples of frames [first, first + count).
double level(const std::vector<int16_t>& stereo, size_t first, size_t count)
{
    // Only left samples (even indices of the interleaved buffer) are summed. For example, 4410
    // frames whose left samples are all 4000 give exactly 4000.0.
    double sum = 0;
    for (size_t i = first; i < first + count; ++i)
        sum += std::abs(double(stereo[2 * i]));
    return sum / double(count);
}

// The manual mixer is installed as the shared output before the player is created. No table source
// is set, so the player runs on the engine's own music backend and produces sound only when run()
// pulls blocks from the mixer.
class MusicPlaybackTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        plat::Audio::setShared(audio);
        player = BassMusicPlayer::instance();
        // A non-null backend shows that the real backend is in use, not a fake table.
        ASSERT_NE(player->getBass()->getBackend(), nullptr);
    }
    void TearDown() override
    {
        // The player, and with it the library instance, goes first. Then any effects mixer goes
        // (delete on null does nothing), and only then the shared output.
        BassMusicPlayer::destroyInstance();
        delete effects;
        plat::Audio::setShared(nullptr);
    }

    RefPtr<GameMusicClip> music(const std::string& file, float fadeIn = 0.0f, float fadeOut = 0.0f,
                                float volume = 1.0f, bool loop = true)
    {
        return RefPtr<GameMusicClip>(new GameMusicClip(file, fadeIn, fadeOut, volume, loop, 0));
    }
    // Mixes ms of output in 10 ms blocks, updating the player (and the sound
    // effects) after each block as the frame loop does.
    std::vector<int16_t> run(int milliseconds)
    {
        std::vector<int16_t> out;
        for (int t = 0; t < milliseconds; t += 10) {
            const size_t at = out.size();
            // A block is 441 frames, which is 10 ms at 44100 Hz. Each frame holds two interleaved
            // samples, so the buffer grows by 882.
            out.resize(at + 441 * 2);
            audio->render(out.data() + at, 441);
            player->update(nullptr);
            if (effects)
                effects->update(10);
        }
        return out;
    }
    // A WAV file of constant stereo samples, in the test's temporary folder.
    std::unique_ptr<audiotest::TempFile> constantFile(int frames, int16_t value)
    {
        // The file holds frames × 2 samples, all equal to value. For example, 11025 frames make
        // 0.25 s of a constant level.
        const Bytes wav = audiotest::makeWav(
            2, 44100, 16, audiotest::pcm16(std::vector<int16_t>(size_t(frames) * 2, value)));
        return std::make_unique<audiotest::TempFile>(wav, ".wav");
    }

    // Each fixture instance gets a fresh manual output, so no mixer state carries over between
    // tests.
    std::shared_ptr<plat::Audio> audio = plat::Audio::createManual();
    BassMusicPlayer* player = nullptr;
    simplesounddx::SimpleSoundDX* effects = nullptr;
};

TEST_F(MusicPlaybackTest, TheGamesMusicOfEveryFormatPlays)
{
    // The module is loaded at registration and played by its registered name. The other formats
    // are played by path.
    player->addClip("bonus", gameMusic("bonus.mod"));
    ASSERT_NE(player->getClip("bonus"), nullptr);
    ASSERT_TRUE(player->getClip("bonus")->hasHandle());
    for (const std::string& file :
         {gameMusic("title.ogg"), gameMusic("victory.wav"), gameMusic("journal.mp3"), std::string("bonus")}) {
        // A 0.1 s fade-out lets the previous piece finish fading and the next one start within the
        // following 300 ms.
        player->play(music(file, 0.0f, 0.1f));
        // The previous piece fades out, then this one starts.
        run(300);
        ASSERT_EQ(player->getCurrentMusic()->getFile(), file);
        EXPECT_STREQ(player->getState()->name(), "Play") << file;
        const auto out = run(1000);
        // Channels 0 and 1 must both carry sound, with an RMS above 300.
        EXPECT_GT(audiotest::rms(out, 0), 300.0) << file;
        EXPECT_GT(audiotest::rms(out, 1), 300.0) << file;
    }
}

TEST_F(MusicPlaybackTest, ShortPieceLoopsWithoutAGapAndOneThatDoesNotLoopEnds)
{
    // 11025 frames last 0.25 s, so the looping piece wraps four times during run(1000).
    auto file = constantFile(11025, 4000);
    player->play(music(file->path()));
    const auto out = run(1000);
    // Started by the second update.
    for (size_t i = 441 * 2; i < out.size() / 2; ++i)
        ASSERT_EQ(out[2 * i], 4000) << i;

    player->getState()->stop();
    // With no fade-out the stop is immediate. The 30 ms lets the player reach its resting state
    // before the next play.
    run(30);
    player->play(music(file->path(), 0.0f, 0.0f, 1.0f, false));
    const auto once = run(600);
    // Frames 1323 to 5733 lie inside the single 0.25 s pass. Frames 13230 to 17640 (0.3–0.4 s)
    // come after it ended, so they are silent.
    EXPECT_EQ(level(once, 441 * 3, 4410), 4000.0);
    EXPECT_EQ(level(once, 44100 * 3 / 10, 4410), 0.0);
    // When a piece that does not loop reaches its end, the player goes to Pause.
    EXPECT_STREQ(player->getState()->name(), "Pause");
}

TEST_F(MusicPlaybackTest, FadeInRisesAndSwitchingFadesOut)
{
    auto loud = constantFile(44100, 8000);
    auto quiet = constantFile(44100, 2000);
    player->play(music(loud->path(), 0.5f, 0.4f));
    const auto in = run(800);
    // The samples are taken at 0.1 s, 0.3 s and 0.7 s. Only the last is past the 0.5 s fade-in, so
    // it must equal the full 8000.
    const double early = level(in, 4410, 441), middle = level(in, 13230, 441), late = level(in, 30870, 441);
    EXPECT_LT(early, middle);
    EXPECT_LT(middle, late);
    EXPECT_NEAR(late, 8000.0, 1.0);

    player->play(music(quiet->path()));
    const auto out = run(1000);
    // Out over 0.4 s from the update after the request, then the next piece.
    EXPECT_NEAR(level(out, 441 * 21, 441), 4000.0, 300.0);
    // By 0.6 s the fade-out has ended and the quiet piece plays at its full 2000.
    EXPECT_NEAR(level(out, 44100 * 6 / 10, 4410), 2000.0, 1.0);
}

TEST_F(MusicPlaybackTest, ModuleMusicFollowsTheMusicVolume)
{
    player->addClip("bonus", gameMusic("bonus.mod"));
    auto stream = constantFile(44100, 4000);
    player->play(music("bonus"));
    run(100);
    EXPECT_GT(audiotest::rms(run(500), 0), 300.0);
    player->setVolume(0.0f);
    // A music volume of 0 silences the module completely: peak 0.
    EXPECT_EQ(audiotest::peak(run(500)), 0);
    player->setVolume(1.0f);
    EXPECT_GT(audiotest::rms(run(500), 0), 300.0);

    player->play(music(stream->path()));
    run(100);
    player->setVolume(0.5f);
    // Volume 0.5 halves the constant 4000 stream to 2000, so the music volume applies to streams
    // too, not only to modules.
    EXPECT_NEAR(level(run(200), 0, 4410), 2000.0, 1.0);
}

TEST_F(MusicPlaybackTest, SwitchingMusicOffSilencesItAndOnStartsItAgain)
{
    auto file = constantFile(44100 * 2, 3000);
    player->play(music(file->path()));
    run(500);
    player->getState()->setEnabled(false);
    // Switching off silences the output completely while music was playing.
    EXPECT_EQ(audiotest::peak(run(300)), 0);
    player->getState()->setEnabled(true);
    const auto out = run(300);
    // After switching back on, from the second block onward the left samples are back at the full
    // 3000.
    EXPECT_EQ(level(out, 441 * 2, 4410), 3000.0);
    EXPECT_EQ(player->getBass()->getBackend()->channelIsActive(player->getCurrentClip()->stream),
              plat::MusicBackend::kPlaying);
}

TEST_F(MusicPlaybackTest, MusicAndSoundEffectsMixInTheOneOutput)
{
    // The effects mixer is created after the fixture installed the shared output, and it mixes
    // into that same output.
    effects = simplesounddx::SimpleSoundDX::create(nullptr);
    ASSERT_NE(effects, nullptr);
    // This is 22050 mono frames of 3000, half a second of effect.
    const Bytes effect = audiotest::makeWav(1, 44100, 16, audiotest::pcm16(std::vector<int16_t>(22050, 3000)));
    RefPtr<engine::MemoryInputStream> stream(new engine::MemoryInputStream(effect.data(), effect.size()));
    ASSERT_TRUE(effects->registerStatic("effect", stream.get()));
    RefPtr<simplesound::SoundHandle> h(effects->createHandle("effect", true, 0));

    auto file = constantFile(44100 * 2, 4000);
    player->play(music(file->path()));
    run(100);
    h->play();
    const auto out = run(1000);
    // Over the first 0.25 s, music at 4000 plus the effect at 3000 read exactly 7000, so the two
    // are summed without scaling.
    EXPECT_EQ(level(out, 0, 11025), 7000.0);
    // At 0.6 s the half-second effect has ended and only the music's 4000 remains.
    EXPECT_EQ(level(out, 44100 * 6 / 10, 4410), 4000.0);
    // Sound effects off (category 0) leaves the music.
    h->play();
    effects->setCategoryVolume(0, 0.0f);
    EXPECT_EQ(level(run(100), 0, 4410), 4000.0);
    // The handle is destroyed here, before TearDown deletes the effects mixer.
    h->destroy();
}

} // namespace
