// A four-channel tracker module read from a text score, ready to be written
// as a ProTracker MOD ("M.K."): synthesised 8-bit samples, 64-row patterns
// and the order in which they play.
//
// Score text, one statement per line ('#' after a blank or at the start is a comment):
//   title  Up to twenty characters
//   speed  6                     ticks per row (1..31)
//   bpm    125                   (32..255)
//   sample NAME WAVE key=value   WAVE: square saw triangle sine organ (looped single
//                                cycles) or noise kick snare (one-shot hits)
//          keys: cycle=N  samples per cycle of a looped wave (8..512, even)
//                length=N one-shot length in samples (64..65534, even)
//                volume=0..64, fade=0..15 (volume slide down on the rows a note is held)
//   pattern NAME                 starts a pattern; the lines after it are its channels:
//   CHANNEL SAMPLE: tokens       CHANNEL 1..4; tokens are notes (C4, F#3, Bb2) with
//                                optional :ROWS and @VOLUME (0..64), "r" (silence the
//                                channel) or "-" (hold), each with :ROWS;
//                                NOTE/SAMPLE plays another sample for that note
//   order  A B A C               patterns in play order; the song loops to the start
// A looped wave plays at its real pitch; a one-shot plays at its recorded rate for C4.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace modgen {

struct ModSampleDef {
    std::string name;
    std::string wave;
    int cycle = 0;   // looped single cycle length, 0 for one-shots
    int length = 0;  // bytes of sample data (even)
    int volume = 64;
    int fade = 0;
    std::vector<int8_t> data;
};

struct ModCell {
    int sample = 0; // 1-based, 0 = none
    int period = 0; // 0 = no note
    int effect = 0;
    int param = 0;
};

struct ModPattern {
    std::string name;
    std::array<std::array<ModCell, 4>, 64> rows{};
    std::array<int, 4> used{}; // rows filled per channel
};

class ModSong {
public:
    // Throws modgen::ModError naming the line of the first fault.
    static ModSong parse(const std::string& text);

    // Amiga period of a note for a sample (cycle 0 = one-shot); 0 when the
    // note cannot be played (outside 113..856).
    static int periodFor(double frequency, int cycle);

    std::string title;
    int speed = 6;
    int bpm = 125;
    std::vector<ModSampleDef> samples;
    std::vector<ModPattern> patterns;
    std::vector<int> order;
};

} // namespace modgen
