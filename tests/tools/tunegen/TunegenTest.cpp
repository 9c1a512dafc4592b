#include "tools/tunegen/Score.h"
#include "tools/tunegen/ScoreError.h"
#include "tools/tunegen/Synth.h"
#include "tools/tunegen/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using tunegen::Score;
using tunegen::ScoreError;

namespace {

// Checks tunegen: Score::noteFrequency maps note names to equal-tempered pitches, Score::parse
// reads tempo, length, voices and their part lines into timed notes, Synth renders a score to
// interleaved stereo floats, and WavWriter stores such floats as a 16-bit WAV file. Parse tests
// trace start beats and lengths note by note. Synth tests measure the energy of sample ranges to
// find where sound falls. Every parse error must name its line, or 0 for checks made on the whole
// score.
TEST(TunegenNotes, NamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0},    {"A3", 220.0},    {"C4", 261.6256}, {"C#4", 277.1826},
                 {"Db4", 277.1826}, {"Cb4", 246.9417}, {"B3", 246.9417}, {"E2", 82.4069},
                 {"G#0", 25.9566},  {"F9", 11175.30}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Score::noteFrequency(c.name, 1), c.hz, c.hz * 1e-5) << c.name;
    }
}

TEST(TunegenNotes, MalformedNamesAreRejected) {
    // The empty name, a lowercase letter, a missing or two-digit octave, trailing text and the
    // rest token "r" are all rejected as note names.
    for (const char* bad : {"", "H4", "C", "C10", "c4", "C#", "4", "C4x", "r"}) {
        EXPECT_THROW(Score::noteFrequency(bad, 3), ScoreError) << bad;
    }
}

TEST(TunegenScore, PartsAppendAndRememberTheLastLength) {
    // The first part places C4 at 0 and D4 at 0.5 (its 0.5 length carries over), a rest at 1.0 and
    // E4 at 1.5. The bar '|' takes no time. The second part continues at 2.0 with F4, and the
    // chord G4+B4 places two 2-beat notes at 2.5, which ends the voice at 4.5.
    Score s = Score::parse(
        "tempo 120\nlength 8\n"
        "voice v additive\n"
        "part v: C4:0.5 D4 | r E4@0.5\n"
        "part v: F4 G4+B4:2\n"); // F4 still half a beat long
    ASSERT_EQ(s.voices.size(), 1u);
    const auto& n = s.voices[0].notes;
    ASSERT_EQ(n.size(), 6u);
    double starts[] = {0.0, 0.5, 1.5, 2.0, 2.5, 2.5};
    double lengths[] = {0.5, 0.5, 0.5, 0.5, 2.0, 2.0};
    for (size_t i = 0; i < n.size(); ++i) {
        EXPECT_DOUBLE_EQ(n[i].startBeat, starts[i]) << i;
        EXPECT_DOUBLE_EQ(n[i].beats, lengths[i]) << i;
    }
    EXPECT_DOUBLE_EQ(n[2].velocity, 0.5);
    EXPECT_NEAR(n[5].frequency, 493.883, 1e-3);
    EXPECT_DOUBLE_EQ(s.voices[0].endBeat, 4.5);
}

TEST(TunegenScore, GroupsRepeatAndNest) {
    // The inner group gives 4 notes and, with E4, 5 notes over 5 beats. Three repeats make 15
    // notes over 15 beats, so the last E4 starts at 14 and F4 is note 15, lasting a third of a
    // beat.
    Score s = Score::parse("length 32\nvoice v fm\npart v: ((C4:1 D4)x2 E4)x3 F4:1/3 |\n");
    const auto& n = s.voices[0].notes;
    ASSERT_EQ(n.size(), 16u);
    EXPECT_NEAR(n[4].frequency, Score::noteFrequency("E4", 0), 1e-9);
    EXPECT_DOUBLE_EQ(n[14].startBeat, 14.0);
    EXPECT_NEAR(n[15].beats, 1.0 / 3.0, 1e-12);
}

TEST(TunegenScore, SharpInANoteIsNotAComment) {
    // A '#' right after a note letter is a sharp, while one after whitespace starts a comment.
    // That drops the trailing C4 and leaves F#3, which is Gb3.
    Score s = Score::parse("# heading\nlength 4 # beats\nvoice v pluck\npart v: F#3 # the rest is a comment C4\n");
    ASSERT_EQ(s.voices[0].notes.size(), 1u);
    EXPECT_NEAR(s.voices[0].notes[0].frequency, Score::noteFrequency("Gb3", 0), 1e-9);
}

TEST(TunegenScore, VoiceKeysAreRead) {
    Score s = Score::parse(
        "length 4\nvoice v additive partials=1:1,2.76:0.5 vibrato=5:12 attack=0.2 pan=-1 detune=8 lowpass=900\n");
    const auto& v = s.voices[0].settings;
    ASSERT_EQ(v.partials.size(), 2u);
    EXPECT_DOUBLE_EQ(v.partials[1].ratio, 2.76);
    EXPECT_DOUBLE_EQ(v.vibratoRate, 5.0);
    EXPECT_DOUBLE_EQ(v.vibratoCents, 12.0);
    EXPECT_DOUBLE_EQ(v.attack, 0.2);
    EXPECT_DOUBLE_EQ(v.pan, -1.0);
    EXPECT_DOUBLE_EQ(v.lowpass, 900.0);
}

TEST(TunegenScore, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"length 4\npart x: C4\n", 2, "unknown voice"},
        {"length 4\nvoice v fm\nvoice v fm\n", 3, "defined twice"},
        {"length 4\nvoice v organ\n", 2, "unknown voice kind"},
        {"length 4\nvoice v fm gain=9\n", 2, "gain"},
        {"length 4\nvoice v fm wobble=1\n", 2, "unknown voice key"},
        {"length 4\nvoice v fm\npart v: (C4 D4\n", 3, "without ')'"},
        {"length 4\nvoice v fm\npart v: C4 )\n", 3, "without '('"},
        {"length 4\nvoice v fm\npart v: C4:0\n", 3, "length"},
        {"length 4\nvoice v fm\npart v: C4:1/0\n", 3, "bad length"},
        {"length 4\nvoice v fm\npart v: C4@2\n", 3, "velocity"},
        {"length 4\nvoice v fm\npart v: X4\n", 3, "bad note"},
        {"length 4\nvoice v fm\npart v: (C4)x0\n", 3, "repeat count"},
        {"tempo 5\n", 1, "tempo"},
        {"flavour sweet\n", 1, "unknown statement"},
        {"voice v fm\n", 0, "no length"},
        {"length 2\nvoice v fm\npart v: C4:1 D4:1 E4:1\n", 0, "plays 3 beats"},
    };
    for (const Case& c : cases) {
        try {
            Score::parse(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScoreError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

// Sums the squares of the samples in [from, to), stopping at the end of the vector. In the tests
// that follow, indices count interleaved stereo floats.
double energy(const std::vector<float>& v, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to && i < v.size(); ++i) e += static_cast<double>(v[i]) * v[i];
    return e;
}

TEST(TunegenSynth, LoopIsExactlyThePiecesLengthAndItsTailWrapsToTheStart) {
    // One note in the last beat with a long release: in a loop, the release
    // must sound at the start of the buffer, not be cut off.
    Score s = Score::parse("tempo 60\nlength 4\nvoice v additive release=1.5 sustain=1 gate=1\npart v: r:3 A4:1\n");
    std::vector<float> out = tunegen::Synth(8000).render(s);
    // 4 seconds x 8000 frames x 2 channels.
    ASSERT_EQ(out.size(), 4u * 8000u * 2u);
    // The first 2000 floats are the first 0.125 seconds, which fall inside the wrapped release.
    EXPECT_GT(energy(out, 0, 2000), 1.0) << "the release tail is folded to the start";
    // The tail wraps over beat 0 and half of beat 1 only, so beat 2 holds nothing.
    EXPECT_LT(energy(out, 2 * 8000 * 2, 3 * 8000 * 2), 1e-6) << "beat 2 has nothing playing";
    EXPECT_GT(energy(out, 3 * 8000 * 2, 4 * 8000 * 2), 10.0);
}

TEST(TunegenSynth, OneOffPieceKeepsItsTail) {
    Score s = Score::parse("tempo 60\nlength 1\nloop no\nvoice v fm release=1 gate=1\npart v: A4:1\n");
    std::vector<float> out = tunegen::Synth(8000).render(s);
    // With "loop no" the buffer grows past one second by at least 4000 floats (a quarter second)
    // to keep the release.
    EXPECT_GT(out.size(), 1u * 8000u * 2u + 4000u);
    EXPECT_EQ(out.size() % 2, 0u);
    EXPECT_GT(energy(out, 8000 * 2, out.size()), 0.1);
}

TEST(TunegenSynth, EveryVoiceKindMakesSoundAndPanMovesIt) {
    for (const char* kind : {"additive", "fm", "pluck", "noise", "kick"}) {
        std::string text = std::string("tempo 60\nlength 2\nvoice v ") + kind + " pan=-1\npart v: A3:1\n";
        std::vector<float> out = tunegen::Synth(8000).render(Score::parse(text));
        double left = 0, right = 0;
        // Even indices are the left channel and odd ones the right.
        for (size_t i = 0; i + 1 < out.size(); i += 2) {
            left += std::fabs(out[i]);
            right += std::fabs(out[i + 1]);
        }
        EXPECT_GT(left, 10.0) << kind;
        EXPECT_LT(right, left * 1e-3) << kind << " panned hard left";
    }
}

TEST(TunegenSynth, RenderingIsRepeatable) {
    Score s = Score::parse("length 2\nreverb 0.5 0.5\nvoice n noise\nvoice p pluck\npart n: C4 C4\npart p: E3 G3\n");
    // Noise voices and reverb must give identical output from two separate Synth objects.
    EXPECT_EQ(tunegen::Synth(8000).render(s), tunegen::Synth(8000).render(s));
}

TEST(TunegenSynth, NormaliseSetsThePeak) {
    std::vector<float> v = {0.1f, -0.4f, 0.2f};
    tunegen::Synth::normalise(v, -6.0);
    // The peak |-0.4| is scaled to 10^(-6/20), about 0.501, and the sample keeps its sign.
    EXPECT_NEAR(v[1], -std::pow(10.0, -6.0 / 20.0), 1e-6);
    std::vector<float> silent(4, 0.0f);
    tunegen::Synth::normalise(silent, -1.0);
    // An all-zero buffer stays zero rather than being scaled by an infinite gain.
    EXPECT_EQ(silent, std::vector<float>(4, 0.0f));
}

TEST(TunegenWav, HeaderAndClippedSamples) {
    std::filesystem::path p = std::filesystem::temp_directory_path() / "tunegen_test.wav";
    tunegen::WavWriter::write(p.string(), {0.5f, -2.0f, 1.0f, 0.0f}, 2, 22050);
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(p);
    // 4 samples of 2 bytes follow the 44-byte header.
    ASSERT_EQ(b.size(), 44u + 8u);
    auto u16 = [&](size_t o) { return static_cast<unsigned>(b[o] | b[o + 1] << 8); };
    auto s16 = [&](size_t o) { return static_cast<int16_t>(u16(o)); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // u16 reads only the low half of the 32-bit field, which is enough for a small file.
    EXPECT_EQ(u16(4), 44u); // RIFF size 36 + 8
    EXPECT_EQ(u16(22), 2u);
    EXPECT_EQ(u16(24) | u16(26) << 16, 22050u);
    // The byte rate is the rate times 2 channels times 2 bytes per sample.
    EXPECT_EQ(u16(28) | u16(30) << 16, 22050u * 4u);
    EXPECT_EQ(u16(40), 8u);
    EXPECT_EQ(s16(44), 16384);
    // -2.0 is clipped, and the negative limit is -32767, symmetric with the positive one.
    EXPECT_EQ(s16(46), -32767);
    EXPECT_EQ(s16(48), 32767);
}

TEST(TunegenWav, UnwritablePathThrows) {
    EXPECT_THROW(tunegen::WavWriter::write("/nonexistent-folder/x.wav", {0.0f}, 1, 8000), std::runtime_error);
}

} // namespace
