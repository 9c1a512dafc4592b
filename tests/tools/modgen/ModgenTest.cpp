/*
 * Checks the modgen tool: ModSong::parse reads a line-based song text (title, speed, bpm, samples,
 * patterns of channel cells, order), ModSong::periodFor turns a pitch into a period, and
 * ModWriter::write lays the parsed song out as module bytes. Most tests parse a text first and
 * then inspect the song's fields or the writer's byte offsets. The shared kSmall song drives both
 * the parser test and the layout test. Each parse error must carry its line, or 0 for checks made
 * on the whole song.
 */
#include "tools/modgen/ModError.h"
#include "tools/modgen/ModSong.h"
#include "tools/modgen/ModWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modgen::ModError;
using modgen::ModSong;
using modgen::ModWriter;

namespace {

// In "1 lead: A4:4 r:2 - E5@20", channel 1 plays A4 on rows 0 to 3, rests on rows 4 and 5, holds
// on rows 6 and 7 (the last length, 2, carries on) and plays E5 at volume 20 on row 8.
const char* kSmall =
    "title tiny tune\n"
    "speed 5\n"
    "bpm 140\n"
    "sample lead square cycle=32 volume=40 fade=2\n"
    "sample kick kick length=1000\n"
    "pattern A\n"
    "1 lead: A4:4 r:2 - E5@20\n"
    "2 kick: C4:8 C4/lead:1\n"
    "pattern B\n"
    "3 kick: C4\n"
    "order A B A\n";

TEST(ModgenPeriods, LoopedCyclesPlayAtTheirPitchAndHitsAtTheirRate) {
    EXPECT_EQ(ModSong::periodFor(440.0, 32), 252);    // 3546894.6 / (440 * 32)
    // A cycle of 0 marks a one-shot hit. Doubling the pitch halves the period, as C5 at 214 shows.
    EXPECT_EQ(ModSong::periodFor(261.6255653, 0), 428); // a hit at C4 plays at its own rate
    EXPECT_EQ(ModSong::periodFor(523.2511306, 0), 214);
    EXPECT_EQ(ModSong::periodFor(100.0, 32), 0) << "too low for a 32-sample cycle";
    EXPECT_EQ(ModSong::periodFor(4000.0, 32), 0) << "too high";
}

TEST(ModgenSong, ParsesCellsEffectsAndOrder) {
    ModSong s = ModSong::parse(kSmall);
    EXPECT_EQ(s.title, "tiny tune");
    EXPECT_EQ(s.speed, 5);
    EXPECT_EQ(s.bpm, 140);
    ASSERT_EQ(s.samples.size(), 2u);
    EXPECT_EQ(s.samples[0].length, 32);
    EXPECT_EQ(s.samples[1].data[0], 0) << "a hit starts with a silent word";
    EXPECT_EQ(s.order, (std::vector<int>{0, 1, 0}));

    const auto& rows = s.patterns[0].rows;
    EXPECT_EQ(rows[0][0].sample, 1);
    EXPECT_EQ(rows[0][0].period, 252);
    // The sample's fade=2 becomes effect A with parameter 2 on every row after the note's first.
    for (int r = 1; r < 4; ++r) { // held rows fade
        EXPECT_EQ(rows[r][0].effect, 0xA) << r;
        EXPECT_EQ(rows[r][0].param, 2) << r;
    }
    EXPECT_EQ(rows[4][0].effect, 0xC) << "a rest silences";
    EXPECT_EQ(rows[4][0].param, 0);
    EXPECT_EQ(rows[6][0].sample, 0) << "a hold plays nothing new";
    EXPECT_EQ(rows[8][0].sample, 1);
    EXPECT_EQ(rows[8][0].effect, 0xC);
    EXPECT_EQ(rows[8][0].param, 20);
    EXPECT_EQ(rows[0][1].sample, 2);
    EXPECT_EQ(rows[0][1].period, 428);
    // "C4/lead:1" on channel 2 at row 8 uses sample 1 (lead) instead of the channel's kick.
    EXPECT_EQ(rows[8][1].sample, 1) << "NOTE/SAMPLE switches the sample for one note";
}

TEST(ModgenWriter, LaysOutAProTrackerModule) {
    ModSong s = ModSong::parse(kSmall);
    s.samples[1].name = "kick drum";
    std::vector<uint8_t> b = ModWriter::write(s);
    // The size is a 1084-byte header, two patterns of 64 rows x 4 channels x 4 bytes, the 32-byte
    // square cycle and the 1000-byte hit.
    ASSERT_EQ(b.size(), 1084u + 2u * 1024u + 32u + 1000u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 9), "tiny tune");
    EXPECT_EQ(b[9], 0);
    // sample 1 header at 20: name, length in words (BE), finetune, volume, loop start, loop length
    EXPECT_EQ(b[20 + 22], 0);
    // A length of 16 words is the 32-byte cycle.
    EXPECT_EQ(b[20 + 23], 16);
    EXPECT_EQ(b[20 + 25], 40);
    EXPECT_EQ(b[20 + 28] << 8 | b[20 + 29], 16) << "the whole cycle loops";
    // sample 2: a 1000-byte hit with a one-word loop
    EXPECT_EQ(std::string(b.begin() + 50, b.begin() + 59), "kick drum");
    EXPECT_EQ(b[50 + 22] << 8 | b[50 + 23], 500);
    EXPECT_EQ(b[50 + 28] << 8 | b[50 + 29], 1);
    // empty sample slots have a one-word loop too
    EXPECT_EQ(b[80 + 28] << 8 | b[80 + 29], 1);
    // The order A B A is stored from byte 952 as pattern indices 0, 1, 0.
    EXPECT_EQ(b[950], 3) << "order length";
    EXPECT_EQ(b[951], 127);
    EXPECT_EQ(b[952], 0);
    EXPECT_EQ(b[953], 1);
    EXPECT_EQ(b[954], 0);
    EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
    // pattern A row 0: channel 1 = sample 1, period 252, with the speed (F05);
    // channel 2 = the kick, with the tempo (F8C)
    const uint8_t* row0 = &b[1084];
    EXPECT_EQ(row0[0], 0x00);
    EXPECT_EQ(row0[1], 252);
    // The high nibble holds the low bits of the sample number and the low nibble holds effect F.
    // Speed 5 takes channel 1 and bpm 140 takes channel 2, because both cells on row 0 have no
    // effect of their own.
    EXPECT_EQ(row0[2], 0x1F);
    EXPECT_EQ(row0[3], 5);
    // The period's top four bits sit in the low nibble of byte 0: 428 is 0x1AC, split as 0x1 and
    // 0xAC.
    EXPECT_EQ(row0[4 + 1] | (row0[4] & 0x0F) << 8, 428);
    EXPECT_EQ(row0[4 + 2], 0x2F);
    EXPECT_EQ(row0[4 + 3], 140);
    EXPECT_EQ(row0[8 + 2], 0x00) << "channel 3 stays empty";
    // sample data follows the patterns: the square's first byte is positive
    EXPECT_GT(static_cast<int8_t>(b[1084 + 2048]), 0);
}

// Sample 17 is 0x11: its high bit goes into the top nibble of byte 0 and its low bits into the top
// nibble of byte 2.
TEST(ModgenWriter, SampleNumbersAboveFifteenSplitAcrossTwoBytes) {
    std::string text;
    for (int i = 1; i <= 17; ++i) text += "sample s" + std::to_string(i) + " sine\n";
    text += "pattern A\n1 s17: A4\norder A\n";
    std::vector<uint8_t> b = ModWriter::write(ModSong::parse(text));
    const uint8_t* cell = &b[1084];
    EXPECT_EQ(cell[0] & 0xF0, 0x10);
    EXPECT_EQ(cell[2] >> 4, 1);
}

TEST(ModgenWriter, NeedsTwoFreeChannelsForSpeedAndTempo) {
    // Channels 1 to 3 each carry a volume effect on row 0, which leaves only channel 4 free. Speed
    // and tempo need two free cells, so the writer throws.
    ModSong s = ModSong::parse(
        "sample a sine\npattern A\n1 a: A4@10\n2 a: A4@10\n3 a: A4@10\n4 a: C5\norder A\n");
    EXPECT_THROW(ModWriter::write(s), ModError);
}

TEST(ModgenSong, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"sample a sine\npattern A\n1 a: C4:60 C4:8\norder A\n", 3, "past row 64"},
        {"sample a sine\npattern A\n1 b: C4\norder A\n", 3, "unknown sample"},
        {"sample a sine\npattern A\n1 a: C4/b\norder A\n", 3, "unknown sample"},
        {"sample a sine\npattern A\n5 a: C4\norder A\n", 3, "channel"},
        {"sample a sine\npattern A\n1 a: C1\norder A\n", 3, "out of range"},
        {"sample a sine\npattern A\n1 a: - @3\norder A\n", 3, "bad note"},
        {"sample a sine\n1 a: C4\n", 2, "outside a pattern"},
        {"sample a wobble cycle=32\n", 1, "unknown wave"},
        {"sample a sine cycle=33\n", 1, "even"},
        {"sample a kick cycle=32\n", 1, "no cycle"},
        {"sample a sine\nsample a saw\n", 2, "defined twice"},
        {"title this title is far too long\n", 1, "longer than 20"},
        {"speed 0\n", 1, "speed"},
        {"sample a sine\npattern A\n1 a: C4\norder B\n", 4, "unknown pattern"},
        {"sample a sine\npattern A\npattern B\norder A\n", 0, "not in the order"},
        {"sample a sine\npattern A\n", 0, "order wants"},
    };
    for (const Case& c : cases) {
        try {
            ModSong::parse(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ModError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
}

} // namespace
