// A piece of music read from a text score: tempo, loop length, reverb, the
// voices (instrument settings) and the notes each voice plays, in beats.
//
// Score text, one statement per line; '#' at the start of a line or after a
// blank starts a comment:
//   title  Any words
//   tempo  96                 beats per minute
//   length 32                 beats; the piece loops after this
//   reverb 0.3 0.6            wet mix 0..1, room size 0..1
//   loop   no                 a one-off piece: keeps its tail instead of folding it (default yes)
//   voice  NAME KIND key=value ...
//          KIND: additive | fm | pluck | noise | kick
//          keys: attack decay sustain release (s, sustain 0..1), gain, pan (-1..1),
//                gate (part of a note's length that it is held, 0..1), lowpass, highpass (Hz),
//                vibrato=RATE:CENTS, detune (cents), partials=RATIO:AMP,... (additive),
//                ratio, index, indexdecay (fm), damping (pluck, 0..1), drop (kick, s)
//   part   NAME: tokens ...   notes of voice NAME, appended to its earlier parts
// Tokens: C4 F#3 Bb2 (note), C3+E3+G3 (chord), r (rest), each with an optional
// :BEATS (1, 0.5, 1/3; default the voice's previous length) and @VELOCITY (0..1);
// ( ... )xN repeats a group N times; | is a bar line and is ignored.
#pragma once

#include <string>
#include <vector>

namespace tunegen {

enum class VoiceKind { Additive, Fm, Pluck, Noise, Kick };

struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
};

struct VoiceSettings {
    std::string name;
    VoiceKind kind = VoiceKind::Additive;
    double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.3;
    double gain = 0.5, pan = 0.0, gate = 0.9;
    double lowpass = 0.0, highpass = 0.0;
    double vibratoRate = 0.0, vibratoCents = 0.0, detuneCents = 0.0;
    std::vector<Partial> partials{Partial{}};
    double ratio = 1.0, index = 1.0, indexDecay = 0.0;
    double damping = 0.3;
    double drop = 0.04;
};

struct NoteEvent {
    double startBeat = 0.0;
    double beats = 1.0;
    double frequency = 440.0;
    double velocity = 1.0;
};

struct Voice {
    VoiceSettings settings;
    std::vector<NoteEvent> notes;
    double endBeat = 0.0;   // where the next appended part starts
    double lastBeats = 1.0; // length of a token that gives none
};

class Score {
public:
    // Throws ScoreError naming the line of the first fault.
    static Score parse(const std::string& text);

    // Frequency in Hz of a note name such as "A4" (440), "C#5" or "Bb2";
    // throws ScoreError(line) for anything else.
    static double noteFrequency(const std::string& name, int line);

    double secondsPerBeat() const { return 60.0 / tempo; }
    double lengthSeconds() const { return lengthBeats * secondsPerBeat(); }

    std::string title;
    double tempo = 120.0;
    double lengthBeats = 0.0;
    double reverbMix = 0.0;
    double reverbRoom = 0.5;
    bool loop = true;
    std::vector<Voice> voices;
};

} // namespace tunegen
