/*
 * Turns a Score into interleaved stereo floats. render sizes one buffer for the latest note end
 * plus a ring-out tail, and has renderNote add each note into it: the voice's waveform, then
 * filters, the envelope from envelope() and the pan. It runs the reverb over the whole mix, then
 * either trims trailing near-silence or folds everything past the loop length onto the start.
 */
#include "tools/tunegen/Synth.h"

#include "tools/tunegen/Reverb.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tunegen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kReverbTail = 4.0; // seconds rendered after the end for the reverb to ring out

// One-pole filter coefficient for a cut-off frequency.
double onePole(double cutoff, int rate) { return 1.0 - std::exp(-kTwoPi * cutoff / rate); }
} // namespace

Synth::Synth(int sampleRate) : rate_(sampleRate) {}

double Synth::envelope(const VoiceSettings& v, double t, double held) const {
    auto level = [&v](double u) {
        if (u < v.attack) return v.attack > 0 ? u / v.attack : 1.0;
        double d = u - v.attack;
        if (v.decay <= 0) return v.sustain;
        // The factor 4 brings decay within 2% of sustain after `decay` seconds: sustain 0.7 and
        // decay 0.2 give 0.7 + 0.3·e^-4 ≈ 0.705 at 0.2 s.
        return v.sustain + (1.0 - v.sustain) * std::exp(-d * 4.0 / v.decay);
    };
    if (t < held) return level(t);
    double r = t - held;
    if (v.release <= 0) return 0.0;
    // Releasing from level(held) keeps the curve continuous when a note is let go during attack or
    // decay.
    return level(held) * std::exp(-r * 4.0 / v.release);
}

void Synth::renderNote(const VoiceSettings& v, const NoteEvent& n, double secondsPerBeat, unsigned seed,
                       std::vector<float>& out) const {
    // E.g. 1 beat at 0.5 s/beat, gate 0.9 and release 0.3 give held 0.45 s and a duration of 0.75
    // s.
    const double held = n.beats * secondsPerBeat * v.gate;
    const double duration = held + v.release;
    const size_t start = static_cast<size_t>(std::llround(n.startBeat * secondsPerBeat * rate_));
    const size_t count = static_cast<size_t>(duration * rate_) + 1;
    // The last fadeOut samples are ramped to zero so a cut-off release does not click; that is 220
    // samples at 44100 Hz.
    const size_t fadeOut = std::min<size_t>(count, static_cast<size_t>(rate_ / 200)); // 5 ms

    // Equal-power pan: -1 gives angle 0 (left only), 0 gives π/4 (both ≈0.707), 1 gives π/2 (right
    // only).
    const double panAngle = (v.pan + 1.0) * kTwoPi / 8.0;
    const double gainL = std::cos(panAngle) * v.gain * n.velocity;
    const double gainR = std::sin(panAngle) * v.gain * n.velocity;
    const double lpA = v.lowpass > 0 ? onePole(v.lowpass, rate_) : 1.0;
    const double hpA = v.highpass > 0 ? onePole(v.highpass, rate_) : 0.0;

    // Detune plays two copies, half the cents below and half above, e.g. 10 gives -5 and +5;
    // dividing by copies later keeps the level.
    const int copies = v.detuneCents > 0 ? 2 : 1;
    double detune[2] = {1.0, 1.0};
    if (copies == 2) {
        detune[0] = std::pow(2.0, -v.detuneCents / 2400.0);
        detune[1] = std::pow(2.0, v.detuneCents / 2400.0);
    }
    std::vector<double> phases(v.partials.size() * 2, 0.0);
    double modPhase[2] = {0.0, 0.0};
    double carPhase[2] = {0.0, 0.0};
    double kickPhase = 0.0;
    std::minstd_rand noise(seed);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);

    std::vector<double> string;
    size_t stringPos = 0;
    if (v.kind == VoiceKind::Pluck) {
        // One period of delay, e.g. 44100/440 ≈ 100 samples for A4; at least 2 so each sample has
        // a distinct neighbour.
        size_t len = std::max<size_t>(2, static_cast<size_t>(std::lround(rate_ / n.frequency)));
        string.resize(len);
        double prev = 0.0;
        for (double& s : string) { // slightly smoothed noise burst
            prev = prev * 0.4 + uni(noise) * 0.6;
            s = prev;
        }
    }
    // Damping 0.3 gives 0.4955 per neighbour sum, so the string loses energy on each pass and
    // rings shorter.
    const double pluckLoss = 0.5 * (1.0 - 0.03 * v.damping);

    double lp = 0.0, hpLow = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        double vib = 1.0;
        if (v.vibratoCents > 0) {
            double depth = v.vibratoCents * std::min(1.0, t / 0.3);
            vib = std::pow(2.0, depth / 1200.0 * std::sin(kTwoPi * v.vibratoRate * t));
        }
        const double f = n.frequency * vib;
        double s = 0.0;
        switch (v.kind) {
        case VoiceKind::Additive:
            for (int c = 0; c < copies; ++c) {
                for (size_t p = 0; p < v.partials.size(); ++p) {
                    double& ph = phases[p * 2 + c];
                    s += v.partials[p].amp * std::sin(ph);
                    ph = std::fmod(ph + kTwoPi * f * detune[c] * v.partials[p].ratio / rate_, kTwoPi);
                }
            }
            s /= copies;
            break;
        case VoiceKind::Fm: {
            // Velocity 0 halves the modulation index; velocity 1 keeps it whole.
            double index = v.index * (0.5 + 0.5 * n.velocity);
            if (v.indexDecay > 0) index *= std::exp(-t / v.indexDecay);
            for (int c = 0; c < copies; ++c) {
                s += std::sin(carPhase[c] + index * std::sin(modPhase[c]));
                carPhase[c] = std::fmod(carPhase[c] + kTwoPi * f * detune[c] / rate_, kTwoPi);
                modPhase[c] = std::fmod(modPhase[c] + kTwoPi * f * detune[c] * v.ratio / rate_, kTwoPi);
            }
            s /= copies;
            break;
        }
        case VoiceKind::Pluck: {
            size_t next = stringPos + 1 == string.size() ? 0 : stringPos + 1;
            s = string[stringPos];
            string[stringPos] = (string[stringPos] + string[next]) * pluckLoss;
            stringPos = next;
            break;
        }
        case VoiceKind::Noise:
            s = uni(noise);
            break;
        case VoiceKind::Kick: {
            // Pitch starts at 4× the note frequency and falls toward it with time constant `drop`.
            double kf = f * (1.0 + 3.0 * std::exp(-t / v.drop));
            s = std::sin(kickPhase);
            kickPhase = std::fmod(kickPhase + kTwoPi * kf / rate_, kTwoPi);
            break;
        }
        }
        // With no lowpass, lpA is 1, so lp equals s; the high-pass subtracts a second one-pole's
        // low output.
        lp += lpA * (s - lp);
        s = lp;
        if (hpA > 0) {
            hpLow += hpA * (s - hpLow);
            s -= hpLow;
        }
        double e = envelope(v, t, held);
        if (i + fadeOut >= count) e *= static_cast<double>(count - i) / fadeOut;
        const size_t at = (start + i) * 2;
        if (at + 1 < out.size()) {
            out[at] += static_cast<float>(s * e * gainL);
            out[at + 1] += static_cast<float>(s * e * gainR);
        }
    }
}

std::vector<float> Synth::render(const Score& score) const {
    const double spb = score.secondsPerBeat();
    const size_t loopFrames = static_cast<size_t>(std::llround(score.lengthSeconds() * rate_));
    double tail = kReverbTail;
    // The tail covers the longest release plus the reverb ring-out, and is at least 4 s.
    for (const Voice& v : score.voices) tail = std::max(tail, v.settings.release + kReverbTail);
    // Notes may end after the loop point; give the buffer room for the longest.
    double lastEnd = 0.0;
    for (const Voice& v : score.voices)
        for (const NoteEvent& n : v.notes) lastEnd = std::max(lastEnd, (n.startBeat + n.beats) * spb);
    const size_t totalFrames =
        static_cast<size_t>((std::max(lastEnd, score.lengthSeconds()) + tail) * rate_) + 1;

    std::vector<float> mix(totalFrames * 2, 0.0f);
    // Seeds differ from note to note but repeat between runs, so renders are reproducible.
    unsigned seed = 1;
    for (const Voice& v : score.voices) {
        for (const NoteEvent& n : v.notes) {
            renderNote(v.settings, n, spb, seed++, mix);
        }
    }
    if (score.reverbMix > 0) {
        Reverb reverb(rate_, score.reverbRoom, 0.4);
        reverb.process(mix, score.reverbMix);
    }
    if (!score.loop) {
        // Trailing samples below 1e-4 are cut, but never short of the loop length; end += end % 2
        // then keeps whole stereo frames.
        size_t end = mix.size();
        while (end > loopFrames * 2 && std::fabs(mix[end - 1]) < 1e-4f) --end;
        end += end % 2;
        mix.resize(end);
        return mix;
    }
    // Each sample is added at its index modulo the loop length, so tails past the end land on the
    // start. The length is even, so each channel stays in place. A zero length gives an empty
    // buffer.
    std::vector<float> loop(loopFrames * 2, 0.0f);
    for (size_t i = 0; i < mix.size() && loopFrames > 0; ++i) {
        loop[i % (loopFrames * 2)] += mix[i];
    }
    return loop;
}

void Synth::normalise(std::vector<float>& samples, double peakDb) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Silence or an empty buffer is left untouched.
    if (peak <= 0.0f) return;
    // E.g. -1 dB is 0.891; a peak of 0.5 then gets a gain of 1.78.
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0)) / peak;
    for (float& s : samples) s *= gain;
}

} // namespace tunegen
