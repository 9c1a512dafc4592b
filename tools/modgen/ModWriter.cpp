/*
 * Serialises a parsed song into ProTracker MOD bytes in one pass. It writes the title, 31 sample
 * headers, the order table and the M.K. tag, then the 64×4 cells of every pattern, and finally the
 * sample data in the same order as the headers. Speed and tempo have no header field, so they are
 * first written as F effects into a copy of the song.
 */
#include "tools/modgen/ModWriter.h"

#include "tools/modgen/ModError.h"

#include <algorithm>

namespace modgen {

namespace {
void putText(std::vector<uint8_t>& out, const std::string& s, size_t size) {
    // Pads with zero bytes or truncates, so the field is always exactly size bytes.
    for (size_t i = 0; i < size; ++i) out.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
void putWord(std::vector<uint8_t>& out, int v) { // big-endian 16 bits
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    out.push_back(static_cast<uint8_t>(v & 0xff));
}
} // namespace

std::vector<uint8_t> ModWriter::write(const ModSong& input) {
    // Works on a copy, so the F effects added below do not change the caller's song.
    ModSong song = input;
    if (song.order.empty() || song.order.size() > 128) throw ModError(0, "the order needs 1 to 128 entries");
    if (song.samples.size() > 31) throw ModError(0, "at most 31 samples");
    if (song.patterns.empty() || song.patterns.size() > 64) throw ModError(0, "1 to 64 patterns");

    // Speed and tempo on the first row that plays.
    auto& row0 = song.patterns[static_cast<size_t>(song.order.front())].rows[0];
    int placed = 0;
    for (auto& cell : row0) {
        // Only cells with neither an effect nor a parameter are used. The first free cell gets the
        // speed and the second the bpm: if channel 1 has @40, channels 2 and 3 get F06 and F7D for
        // speed 6 and bpm 125. The parse ranges 1..31 and 32..255 keep the two values apart.
        if (cell.effect != 0 || cell.param != 0) continue;
        cell.effect = 0xF;
        cell.param = placed == 0 ? song.speed : song.bpm;
        if (++placed == 2) break;
    }
    if (placed < 2) throw ModError(0, "row 0 of the first pattern needs two channels without effects");

    std::vector<uint8_t> out;
    putText(out, song.title, 20);
    for (size_t i = 0; i < 31; ++i) {
        if (i < song.samples.size()) {
            const ModSampleDef& s = song.samples[i];
            putText(out, s.name, 22);
            // Lengths and loop points are counted in 16-bit words, hence the even byte lengths and
            // the halving.
            putWord(out, s.length / 2);
            out.push_back(0); // finetune
            out.push_back(static_cast<uint8_t>(s.volume));
            if (s.cycle > 0) { // loop the single cycle at the start
                putWord(out, 0);
                putWord(out, s.cycle / 2);
            } else { // one word of silence loops after the hit
                putWord(out, 0);
                putWord(out, 1);
            }
        } else {
            putText(out, "", 22);
            putWord(out, 0);
            out.push_back(0);
            out.push_back(0);
            putWord(out, 0);
            putWord(out, 1);
        }
    }
    out.push_back(static_cast<uint8_t>(song.order.size()));
    out.push_back(127);
    // Unused order slots are padded with pattern 0.
    for (size_t i = 0; i < 128; ++i) out.push_back(i < song.order.size() ? static_cast<uint8_t>(song.order[i]) : 0);
    putText(out, "M.K.", 4);
    for (const ModPattern& p : song.patterns) {
        for (const auto& row : p.rows) {
            for (const ModCell& c : row) {
                // Each cell packs into 4 bytes, with the sample number split into high and low
                // nibbles around a 12-bit period. Sample 17 with period 428 (0x1AC) gives 0x11,
                // 0xAC, then 0x1 in the high nibble of the third byte with the effect in its low
                // nibble.
                out.push_back(static_cast<uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
                out.push_back(static_cast<uint8_t>(c.period & 0xFF));
                out.push_back(static_cast<uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
                out.push_back(static_cast<uint8_t>(c.param & 0xFF));
            }
        }
    }
    // SampleSynth filled data during parsing with exactly length bytes, so it matches the lengths
    // written in the headers.
    for (const ModSampleDef& s : song.samples) {
        for (int8_t b : s.data) out.push_back(static_cast<uint8_t>(b));
    }
    return out;
}

} // namespace modgen
