/*
 * Fills a sample's data from its wave name. A looped wave gets one cycle, computed from each
 * byte's position within the cycle. A one-shot is generated over time at the C4 playback rate,
 * after two silent bytes. Every value in -1..1 is scaled to a signed byte.
 */
#include "tools/modgen/SampleSynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace modgen {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHitRate = 8287.0; // playback rate of a one-shot at C4 (period 428)

// Clamped to -1..1 and scaled by 120, so 0.8 becomes 96 and the organ's summed peaks cannot wrap
// around.
int8_t toByte(double v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.0, 1.0) * 120.0)); }
} // namespace

bool SampleSynth::make(ModSampleDef& def) {
    // Zero-filled first, so the bytes past a looped cycle and the two lead bytes of a one-shot
    // stay silent.
    def.data.assign(static_cast<size_t>(def.length), 0);
    const std::string& w = def.wave;
    if (def.cycle > 0) {
        for (int i = 0; i < def.cycle; ++i) {
            double x = static_cast<double>(i) / def.cycle; // 0..1 over the cycle
            double v = 0.0;
            if (w == "square") v = x < 0.5 ? 0.8 : -0.8;
            else if (w == "saw") v = 0.9 * (1.0 - 2.0 * x);
            else if (w == "triangle") v = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
            else if (w == "sine") v = std::sin(kTwoPi * x);
            else if (w == "organ")
                v = 0.6 * std::sin(kTwoPi * x) + 0.3 * std::sin(2 * kTwoPi * x) + 0.15 * std::sin(3 * kTwoPi * x);
            else return false;
            def.data[static_cast<size_t>(i)] = toByte(v);
        }
        return true;
    }
    // A fixed seed, so the same score always gives the same noise bytes.
    std::minstd_rand rng(12345);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    double phase = 0.0;
    double low = 0.0;
    // One-shots start with two silent bytes: a one-word loop over them ends the note quietly.
    for (int i = 2; i < def.length; ++i) {
        double t = (i - 2) / kHitRate;
        double v = 0.0;
        if (w == "noise") {
            v = uni(rng) * std::exp(-t * 30.0);
        } else if (w == "kick") {
            // The kick's pitch falls from 225 Hz toward 55 Hz; accumulating the phase keeps the
            // wave continuous while the frequency changes.
            double f = 55.0 + 170.0 * std::exp(-t * 35.0);
            phase += kTwoPi * f / kHitRate;
            v = std::sin(phase) * std::exp(-t * 9.0);
        } else if (w == "snare") {
            double n = uni(rng);
            // low is a one-pole low-pass of the noise, so n - low keeps its bright part, which is
            // mixed with a 190 Hz tone.
            low += 0.5 * (n - low);
            phase += kTwoPi * 190.0 / kHitRate;
            v = (0.7 * (n - low) + 0.5 * std::sin(phase)) * std::exp(-t * 18.0);
        } else {
            return false;
        }
        def.data[static_cast<size_t>(i)] = toByte(v);
    }
    return true;
}

} // namespace modgen
