/*
 * Parses the tunegen score text into a Score. Each line is stripped of its '#' comment and split
 * into words; the first word selects a statement that sets the title, tempo, length, reverb or
 * loop, declares a voice with key=value settings, or appends notes to a voice through a part line.
 * Part lines are re-tokenised so parentheses stand alone, their repeat groups are expanded into a
 * flat token list, and each token advances the voice's endBeat, so several part lines for one
 * voice play one after another. Errors are ScoreErrors carrying the 1-based line, or 0 for the
 * whole-score checks run after the last line.
 */
#include "tools/tunegen/Score.h"

#include "tools/tunegen/ScoreError.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tunegen {

namespace {

// Words of a line after removing its comment.
std::vector<std::string> splitWords(const std::string& line) {
    std::string text;
    for (size_t i = 0; i < line.size(); ++i) {
        // '#' starts a comment only at the start of the line or after whitespace, so "C#4" keeps
        // its sharp while "C4 # lead" loses the tail.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            break;
        }
        text += line[i];
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

// Accepts a decimal or a fraction: "1/3" gives 0.333..., while "3/", "3/0" and "3x" are rejected.
double parseNumber(const std::string& s, int line, const std::string& what) {
    if (s.empty()) {
        throw ScoreError(line, "missing " + what);
    }
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) {
        throw ScoreError(line, "bad " + what + " '" + s + "'");
    }
    if (*end == '/') { // a fraction such as 1/3
        const char* denBegin = end + 1;
        double den = std::strtod(denBegin, &end);
        if (end == denBegin || den == 0.0) {
            throw ScoreError(line, "bad " + what + " '" + s + "'");
        }
        v /= den;
    }
    // isfinite rejects "inf", "nan" and values that overflow to infinity.
    if (*end != '\0' || !std::isfinite(v)) {
        throw ScoreError(line, "bad " + what + " '" + s + "'");
    }
    return v;
}

double parseRange(const std::string& s, int line, const std::string& what, double lo, double hi) {
    double v = parseNumber(s, line, what);
    if (v < lo || v > hi) {
        std::ostringstream msg;
        // The bounds print in default stream form, for example "tempo 500 is outside 20..400".
        msg << what << " " << v << " is outside " << lo << ".." << hi;
        throw ScoreError(line, msg.str());
    }
    return v;
}

VoiceKind parseKind(const std::string& s, int line) {
    static const std::map<std::string, VoiceKind> kinds = {
        {"additive", VoiceKind::Additive}, {"fm", VoiceKind::Fm}, {"pluck", VoiceKind::Pluck},
        {"noise", VoiceKind::Noise},       {"kick", VoiceKind::Kick}};
    auto it = kinds.find(s);
    if (it == kinds.end()) {
        throw ScoreError(line, "unknown voice kind '" + s + "'");
    }
    return it->second;
}

// A key may be given more than once and the last value wins; "partials" clears the list first, so
// a repeat replaces it rather than extending it.
void parseVoiceKey(VoiceSettings& v, const std::string& word, int line) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
        throw ScoreError(line, "expected key=value, got '" + word + "'");
    }
    std::string key = word.substr(0, eq);
    std::string value = word.substr(eq + 1);
    if (key == "attack") v.attack = parseRange(value, line, key, 0.0, 30.0);
    else if (key == "decay") v.decay = parseRange(value, line, key, 0.0, 30.0);
    else if (key == "sustain") v.sustain = parseRange(value, line, key, 0.0, 1.0);
    else if (key == "release") v.release = parseRange(value, line, key, 0.0, 30.0);
    else if (key == "gain") v.gain = parseRange(value, line, key, 0.0, 4.0);
    else if (key == "pan") v.pan = parseRange(value, line, key, -1.0, 1.0);
    else if (key == "gate") v.gate = parseRange(value, line, key, 0.01, 1.0);
    else if (key == "lowpass") v.lowpass = parseRange(value, line, key, 0.0, 20000.0);
    else if (key == "highpass") v.highpass = parseRange(value, line, key, 0.0, 20000.0);
    else if (key == "detune") v.detuneCents = parseRange(value, line, key, 0.0, 100.0);
    else if (key == "ratio") v.ratio = parseRange(value, line, key, 0.01, 32.0);
    else if (key == "index") v.index = parseRange(value, line, key, 0.0, 50.0);
    else if (key == "indexdecay") v.indexDecay = parseRange(value, line, key, 0.0, 30.0);
    else if (key == "damping") v.damping = parseRange(value, line, key, 0.0, 1.0);
    else if (key == "drop") v.drop = parseRange(value, line, key, 0.001, 2.0);
    else if (key == "vibrato") {
        size_t colon = value.find(':');
        if (colon == std::string::npos) {
            throw ScoreError(line, "vibrato wants RATE:CENTS");
        }
        v.vibratoRate = parseRange(value.substr(0, colon), line, "vibrato rate", 0.0, 30.0);
        v.vibratoCents = parseRange(value.substr(colon + 1), line, "vibrato depth", 0.0, 1200.0);
    } else if (key == "partials") {
        v.partials.clear();
        std::istringstream in(value);
        std::string item;
        // Items are split on ',', so "1:1,2:0.5" gives two partials; an empty middle item such as
        // the one in "1:1,,2:1" has no colon and is rejected.
        while (std::getline(in, item, ',')) {
            size_t colon = item.find(':');
            if (colon == std::string::npos) {
                throw ScoreError(line, "partials want RATIO:AMP,...");
            }
            Partial p;
            p.ratio = parseRange(item.substr(0, colon), line, "partial ratio", 0.01, 64.0);
            p.amp = parseRange(item.substr(colon + 1), line, "partial amplitude", 0.0, 4.0);
            v.partials.push_back(p);
        }
        if (v.partials.empty() || v.partials.size() > 32) {
            throw ScoreError(line, "partials want 1 to 32 entries");
        }
    } else {
        throw ScoreError(line, "unknown voice key '" + key + "'");
    }
}

// Expands ( ... )xN groups into a flat token list.
void expandGroups(const std::vector<std::string>& in, size_t& pos, std::vector<std::string>& out,
                  int depth, int line) {
    // Caps recursion at 16 nested groups.
    if (depth > 16) {
        throw ScoreError(line, "groups nest too deep");
    }
    // A ')' stops this loop without consuming it; the caller checks for it and consumes it, so an
    // unclosed '(' is noticed when the nested call runs out of tokens.
    while (pos < in.size()) {
        const std::string& t = in[pos];
        if (t == "(") {
            ++pos;
            std::vector<std::string> body;
            expandGroups(in, pos, body, depth + 1, line);
            if (pos >= in.size() || in[pos] != ")") {
                throw ScoreError(line, "'(' without ')'");
            }
            ++pos;
            long times = 1;
            // The repeat count must be a separate token directly after ')', such as "x3";
            // fractions are allowed and lround rounds them, so "x5/2" repeats 3 times.
            if (pos < in.size() && in[pos].size() > 1 && in[pos][0] == 'x') {
                times = std::lround(parseRange(in[pos].substr(1), line, "repeat count", 1, 256));
                ++pos;
            }
            // The size is checked before any copy: a 1000-token body repeated 256 times adds
            // 256000 tokens, which passes unless the total would exceed one million.
            if (out.size() + body.size() * static_cast<size_t>(times) > 1000000) {
                throw ScoreError(line, "part too long");
            }
            for (long i = 0; i < times; ++i) {
                out.insert(out.end(), body.begin(), body.end());
            }
        } else if (t == ")") {
            if (depth == 0) {
                throw ScoreError(line, "')' without '('");
            }
            return;
        } else {
            out.push_back(t);
            ++pos;
        }
    }
}

std::vector<std::string> partTokens(const std::string& text) {
    // Padding parentheses with spaces splits "(C4 D4)x2" into "(", "C4", "D4", ")" and "x2".
    std::string spaced;
    for (char c : text) {
        if (c == '(' || c == ')') {
            spaced += ' ';
            spaced += c;
            spaced += ' ';
        } else {
            spaced += c;
        }
    }
    return splitWords(spaced);
}

void parsePart(Voice& voice, const std::vector<std::string>& raw, int line) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    expandGroups(raw, pos, tokens, 0, line);
    // A reference to the voice's lastBeats, so a length set by "C4:2" carries to following tokens
    // and across later part lines for the same voice.
    double& beats = voice.lastBeats;
    for (const std::string& tok : tokens) {
        // Bar lines are only for reading and are skipped.
        if (tok == "|") {
            continue;
        }
        std::string body = tok;
        double velocity = 1.0;
        size_t at = body.find('@');
        if (at != std::string::npos) {
            velocity = parseRange(body.substr(at + 1), line, "velocity", 0.0, 1.0);
            body.erase(at);
        }
        size_t colon = body.find(':');
        if (colon != std::string::npos) {
            beats = parseRange(body.substr(colon + 1), line, "length", 1.0 / 64.0, 1024.0);
            body.erase(colon);
        }
        // "r" is a rest: it adds no notes but still advances endBeat.
        if (body != "r") {
            std::istringstream names(body);
            std::string name;
            int count = 0;
            // '+' joins a chord: "C4+E4+G4" gives three notes with the same start, length and
            // velocity. The velocity resets to 1.0 for each token, unlike the length.
            while (std::getline(names, name, '+')) {
                NoteEvent n;
                n.startBeat = voice.endBeat;
                n.beats = beats;
                n.frequency = Score::noteFrequency(name, line);
                n.velocity = velocity;
                voice.notes.push_back(n);
                ++count;
            }
            // Happens when nothing is left before the suffixes, as in ":2" alone.
            if (count == 0) {
                throw ScoreError(line, "empty note '" + tok + "'");
            }
        }
        // Each token advances the voice by the current length exactly once, however many notes its
        // chord holds.
        voice.endBeat += beats;
    }
}

} // namespace

double Score::noteFrequency(const std::string& name, int line) {
    // Semitones above C for each letter, indexed from 'A'.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw ScoreError(line, "bad note '" + name + "'");
    }
    int semitone = steps[name[0] - 'A'];
    size_t i = 1;
    // Any number of '#' and 'b' signs are allowed, each moving one semitone, so "Cb4" is B3.
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one character must remain and it must be a digit, so octaves run from 0 to 9.
    if (i >= name.size() || i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        throw ScoreError(line, "bad note '" + name + "'");
    }
    int octave = name[i] - '0';
    // MIDI numbering: A4 gives (4 + 1) * 12 + 9 = 69, which yields 440 Hz; C4 gives 60, about
    // 261.63 Hz.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Score Score::parse(const std::string& text) {
    Score score;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    bool haveLength = false;
    while (std::getline(in, lineText)) {
        ++line;
        std::vector<std::string> w = splitWords(lineText);
        if (w.empty()) {
            continue;
        }
        const std::string& cmd = w[0];
        if (cmd == "title") {
            // A later title line replaces the earlier one; words are joined with single spaces, so
            // runs of spaces collapse.
            score.title.clear();
            for (size_t i = 1; i < w.size(); ++i) {
                score.title += (i > 1 ? " " : "") + w[i];
            }
        } else if (cmd == "tempo") {
            if (w.size() != 2) throw ScoreError(line, "tempo wants one number");
            // Repeating tempo, length, reverb or loop overwrites the earlier value.
            score.tempo = parseRange(w[1], line, "tempo", 20, 400);
        } else if (cmd == "length") {
            if (w.size() != 2) throw ScoreError(line, "length wants one number");
            score.lengthBeats = parseRange(w[1], line, "length", 1, 4096);
            haveLength = true;
        } else if (cmd == "reverb") {
            if (w.size() != 3) throw ScoreError(line, "reverb wants MIX ROOM");
            score.reverbMix = parseRange(w[1], line, "reverb mix", 0, 1);
            score.reverbRoom = parseRange(w[2], line, "reverb room", 0, 1);
        } else if (cmd == "loop") {
            if (w.size() != 2 || (w[1] != "yes" && w[1] != "no")) throw ScoreError(line, "loop wants yes or no");
            score.loop = w[1] == "yes";
        } else if (cmd == "voice") {
            if (w.size() < 3) throw ScoreError(line, "voice wants NAME KIND");
            for (const Voice& v : score.voices) {
                if (v.settings.name == w[1]) throw ScoreError(line, "voice '" + w[1] + "' defined twice");
            }
            Voice v;
            v.settings.name = w[1];
            v.settings.kind = parseKind(w[2], line);
            for (size_t i = 3; i < w.size(); ++i) {
                parseVoiceKey(v.settings, w[i], line);
            }
            score.voices.push_back(std::move(v));
        } else if (cmd == "part") {
            if (w.size() < 2) throw ScoreError(line, "part wants a voice name");
            std::string name = w[1];
            // The colon after the voice name may be attached ("lead:") or a separate word ("lead
            // :"); skip is the index of the first note word.
            size_t skip = 2;
            if (!name.empty() && name.back() == ':') {
                name.pop_back();
            } else if (w.size() > 2 && w[2] == ":") {
                skip = 3;
            }
            Voice* voice = nullptr;
            for (Voice& v : score.voices) {
                // Voice names are unique, so at most one voice matches.
                if (v.settings.name == name) voice = &v;
            }
            if (!voice) throw ScoreError(line, "part for unknown voice '" + name + "'");
            // Re-split the rest of the line so that parentheses stand alone.
            std::string rest;
            // The words are rejoined with spaces; comments were already removed by the first
            // split.
            for (size_t i = skip; i < w.size(); ++i) rest += w[i] + " ";
            parsePart(*voice, partTokens(rest), line);
        } else {
            throw ScoreError(line, "unknown statement '" + cmd + "'");
        }
    }
    if (!haveLength) {
        throw ScoreError(0, "score has no length");
    }
    for (const Voice& v : score.voices) {
        // The small tolerance accepts fractional lengths that add up to the piece length with
        // rounding error, such as three notes of 1/3 in a piece of 1 beat.
        if (v.endBeat > score.lengthBeats + 1e-9) {
            std::ostringstream msg;
            msg << "voice '" << v.settings.name << "' plays " << v.endBeat << " beats, the piece is "
                << score.lengthBeats;
            throw ScoreError(0, msg.str());
        }
    }
    return score;
}

} // namespace tunegen
