/*
 * Reads a score line by line into a ModSong. Each line is split into words, and the first word
 * picks the statement. Sample, pattern and channel lines add to the song as they come, so a
 * channel line fills the pattern named last and can only use samples defined above it. Notes
 * become Amiga periods through periodFor, which also decides whether a note fits a sample. The
 * order list is resolved only after the last line, because it may name patterns defined after it,
 * and then every pattern must appear in it. Each fault throws ModError with the line number, or 0
 * when no line is to blame.
 */
#include "tools/modgen/ModSong.h"

#include "tools/modgen/ModError.h"
#include "tools/modgen/SampleSynth.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace modgen {

namespace {
constexpr double kPalHalfClock = 3546894.6; // Amiga PAL clock / 2: rate = clock / period
// The cycle length that makes a one-shot's C4 land on period 428: periodFor computes clock / (f ×
// this), and at f = 261.6255653 the frequencies cancel, leaving 428.
constexpr double kHitCycle = kPalHalfClock / (261.6255653 * 428.0); // one-shots: C4 -> period 428

std::vector<std::string> splitWords(const std::string& line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        // A '#' starts a comment only at the start of the line or after whitespace, so sharps such
        // as F#3 stay part of their note.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) break;
        text += line[i];
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

int parseInt(const std::string& s, int line, const std::string& what, int lo, int hi) {
    char* end = nullptr;
    // With base 10, end marks the first unread character, so trailing text such as "12x" is
    // rejected; the range is checked on the long before it is narrowed to int.
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0') throw ModError(line, "bad " + what + " '" + s + "'");
    if (v < lo || v > hi) {
        throw ModError(line, what + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return static_cast<int>(v);
}

double noteFrequency(const std::string& name, int line) {
    // Semitones above C within the octave, indexed by the letter minus 'A'.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw ModError(line, "bad note '" + name + "'");
    int semitone = steps[name[0] - 'A'];
    size_t i = 1;
    // Any run of sharps and flats is accepted, each moving one semitone, so Cb4 means B3.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must follow the accidentals, so octaves run 0..9.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        throw ModError(line, "bad note '" + name + "'");
    }
    // MIDI numbering with C4 = 60: C4 gives (4+1)·12+0 = 60, and 440·2^(-9/12) ≈ 261.63 Hz; A4
    // gives 69 and exactly 440 Hz.
    int midi = (name[i] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void parseSample(ModSong& song, const std::vector<std::string>& w, int line) {
    if (w.size() < 3) throw ModError(line, "sample wants NAME WAVE");
    if (song.samples.size() == 31) throw ModError(line, "at most 31 samples");
    for (const ModSampleDef& s : song.samples) {
        if (s.name == w[1]) throw ModError(line, "sample '" + w[1] + "' defined twice");
    }
    if (w[1].size() > 22) throw ModError(line, "sample name longer than 22 characters");
    ModSampleDef def;
    def.name = w[1];
    def.wave = w[2];
    for (size_t i = 3; i < w.size(); ++i) {
        size_t eq = w[i].find('=');
        if (eq == std::string::npos) throw ModError(line, "expected key=value, got '" + w[i] + "'");
        std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        // Keys may repeat, and the last value wins; length is accepted for looped waves too, but
        // the cycle replaces it below.
        if (key == "cycle") def.cycle = parseInt(value, line, key, 8, 512);
        else if (key == "length") def.length = parseInt(value, line, key, 64, 65534);
        else if (key == "volume") def.volume = parseInt(value, line, key, 0, 64);
        else if (key == "fade") def.fade = parseInt(value, line, key, 0, 15);
        else throw ModError(line, "unknown sample key '" + key + "'");
    }
    bool looped = def.wave == "square" || def.wave == "saw" || def.wave == "triangle" || def.wave == "sine" ||
                  def.wave == "organ";
    bool hit = def.wave == "noise" || def.wave == "kick" || def.wave == "snare";
    if (!looped && !hit) throw ModError(line, "unknown wave '" + def.wave + "'");
    // A looped wave's data is exactly one cycle, 32 bytes unless cycle= is given.
    if (looped) {
        if (def.cycle == 0) def.cycle = 32;
        if (def.cycle % 2 != 0) throw ModError(line, "cycle must be even");
        def.length = def.cycle;
    } else {
        if (def.cycle != 0) throw ModError(line, "a one-shot '" + def.wave + "' has no cycle");
        // By default a one-shot is 2000 bytes, about 0.24 s at the C4 playback rate.
        if (def.length == 0) def.length = 2000;
        if (def.length % 2 != 0) throw ModError(line, "length must be even");
    }
    // Synthesises the data here, so the samples vector holds finished instruments when the writer
    // reads it.
    if (!SampleSynth::make(def)) throw ModError(line, "unknown wave '" + def.wave + "'");
    song.samples.push_back(std::move(def));
}

int findSample(const ModSong& song, const std::string& name) {
    for (size_t i = 0; i < song.samples.size(); ++i) {
        // Sample numbers are 1-based, as in pattern cells, so 0 can mean not found.
        if (song.samples[i].name == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

void parseChannel(ModSong& song, const std::vector<std::string>& w, int line) {
    if (song.patterns.empty()) throw ModError(line, "channel line outside a pattern");
    ModPattern& p = song.patterns.back();
    // Cells are indexed by channel 0..3, so the 1-based channel from the score is shifted down.
    int channel = parseInt(w[0], line, "channel", 1, 4) - 1;
    if (w.size() < 2) throw ModError(line, "channel wants SAMPLE: tokens");
    std::string sampleName = w[1];
    size_t first = 2;
    // The colon may be attached to the sample name or stand as its own word; with neither, the
    // tokens simply start after the name.
    if (!sampleName.empty() && sampleName.back() == ':') sampleName.pop_back();
    else if (w.size() > 2 && w[2] == ":") first = 3;
    int sample = findSample(song, sampleName);
    if (sample == 0) throw ModError(line, "unknown sample '" + sampleName + "'");
    // Each token starts from the line's sample; a NOTE/SAMPLE token overrides it for that token
    // only.
    const int lineSample = sample;

    // Declared outside the loop, so a :ROWS length carries over to later tokens until another is
    // given: "C4:4 D4 E4" fills 12 rows.
    int rows = 1;
    // A reference into the pattern, so a channel's position persists across lines, and one channel
    // may be written over several lines of the same pattern.
    int& row = p.used[static_cast<size_t>(channel)];
    for (size_t i = first; i < w.size(); ++i) {
        std::string tok = w[i];
        // '|' only separates bars visually and takes no rows.
        if (tok == "|") continue;
        // Reset for each token, so @VOLUME applies only to the token it is written on.
        int volume = -1;
        size_t at = tok.find('@');
        if (at != std::string::npos) {
            volume = parseInt(tok.substr(at + 1), line, "volume", 0, 64);
            tok.erase(at);
        }
        size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            rows = parseInt(tok.substr(colon + 1), line, "rows", 1, 64);
            tok.erase(colon);
        }
        sample = lineSample;
        size_t slash = tok.find('/');
        if (slash != std::string::npos) { // NOTE/SAMPLE plays another sample for this note
            sample = findSample(song, tok.substr(slash + 1));
            if (sample == 0) throw ModError(line, "unknown sample '" + tok.substr(slash + 1) + "'");
            tok.erase(slash);
        }
        const ModSampleDef& def = song.samples[static_cast<size_t>(sample - 1)];
        // Checked before any cell is touched, so the 64-row array is never indexed past its end:
        // at row 60, a token of 5 rows is refused.
        if (row + rows > 64) throw ModError(line, "channel " + w[0] + " runs past row 64");
        ModCell& cell = p.rows[static_cast<size_t>(row)][static_cast<size_t>(channel)];
        // A rest writes only the volume effect and leaves sample and period empty, so the wave
        // already playing is silenced without being restarted.
        if (tok == "r") {
            cell.effect = 0xC; // volume 0 silences a looping wave
            cell.param = 0;
        } else if (tok != "-") {
            double f = noteFrequency(tok, line);
            // The period depends on the sample's cycle, so the same note can fit one sample and be
            // out of range for another.
            int period = ModSong::periodFor(f, def.cycle);
            if (period == 0) throw ModError(line, "note " + tok + " is out of range for sample '" + def.name + "'");
            cell.sample = sample;
            cell.period = period;
            if (volume >= 0) {
                cell.effect = 0xC;
                cell.param = volume;
            }
            // The fade goes on the held rows after the note row, not on the note row itself: with
            // C4:4 and fade=3, rows row+1..row+3 get effect A with param 3. Later tokens never
            // overwrite these rows, because row only moves forward.
            if (def.fade > 0) {
                for (int r = row + 1; r < row + rows; ++r) {
                    ModCell& held = p.rows[static_cast<size_t>(r)][static_cast<size_t>(channel)];
                    held.effect = 0xA;
                    held.param = def.fade; // slide down by `fade` per tick
                }
            }
        } else if (volume >= 0) {
            throw ModError(line, "a hold has no volume");
        }
        row += rows;
    }
}
} // namespace

int ModSong::periodFor(double frequency, int cycle) {
    double c = cycle > 0 ? cycle : kHitCycle;
    // Example: a sine with cycle 32 at A4 gives 3546894.6 / (440·32) ≈ 251.9, rounded to 252;
    // notes whose periods fall outside 113..856 come back as 0 for the caller to refuse.
    long period = std::lround(kPalHalfClock / (frequency * c));
    if (period < 113 || period > 856) return 0;
    return static_cast<int>(period);
}

ModSong ModSong::parse(const std::string& text) {
    ModSong song;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    std::vector<std::string> orderNames;
    int orderLine = 0;
    while (std::getline(in, lineText)) {
        ++line;
        std::vector<std::string> w = splitWords(lineText);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "title") {
            song.title.clear();
            // The title words are rejoined with single spaces, so runs of blanks collapse before
            // the 20-character check.
            for (size_t i = 1; i < w.size(); ++i) song.title += (i > 1 ? " " : "") + w[i];
            if (song.title.size() > 20) throw ModError(line, "title longer than 20 characters");
        } else if (cmd == "speed") {
            if (w.size() != 2) throw ModError(line, "speed wants one number");
            song.speed = parseInt(w[1], line, "speed", 1, 31);
        } else if (cmd == "bpm") {
            if (w.size() != 2) throw ModError(line, "bpm wants one number");
            song.bpm = parseInt(w[1], line, "bpm", 32, 255);
        } else if (cmd == "sample") {
            parseSample(song, w, line);
        } else if (cmd == "pattern") {
            if (w.size() != 2) throw ModError(line, "pattern wants a name");
            for (const ModPattern& p : song.patterns) {
                if (p.name == w[1]) throw ModError(line, "pattern '" + w[1] + "' defined twice");
            }
            if (song.patterns.size() == 64) throw ModError(line, "at most 64 patterns");
            ModPattern p;
            p.name = w[1];
            song.patterns.push_back(p);
        } else if (cmd == "order") {
            // Only the last order line counts, because a later one replaces the names; orderLine
            // is kept for the error messages given after the loop.
            orderNames.assign(w.begin() + 1, w.end());
            orderLine = line;
        } else if (std::isdigit(static_cast<unsigned char>(cmd[0]))) {
            parseChannel(song, w, line);
        } else {
            throw ModError(line, "unknown statement '" + cmd + "'");
        }
    }
    if (orderNames.empty() || orderNames.size() > 128) throw ModError(orderLine, "order wants 1 to 128 patterns");
    std::vector<bool> used(song.patterns.size(), false);
    for (const std::string& name : orderNames) {
        int index = -1;
        for (size_t i = 0; i < song.patterns.size(); ++i) {
            if (song.patterns[i].name == name) index = static_cast<int>(i);
        }
        if (index < 0) throw ModError(orderLine, "order names unknown pattern '" + name + "'");
        used[static_cast<size_t>(index)] = true;
        // order holds 0-based indices into patterns, the form the writer puts into the module's
        // order table.
        song.order.push_back(index);
    }
    for (size_t i = 0; i < used.size(); ++i) {
        // A player counts the patterns from the order list; an unplayed one would shift the samples.
        if (!used[i]) throw ModError(0, "pattern '" + song.patterns[i].name + "' is not in the order");
    }
    return song;
}

} // namespace modgen
