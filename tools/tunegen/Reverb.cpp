/*
 * The constructor builds, for the left and right sides, eight comb and four all-pass delay lines
 * sized for the sample rate; process mixes each stereo frame to mono and sends it through both
 * sides. Every filter keeps its own position and contents, so the tail carries over between
 * process calls.
 */
#include "tools/tunegen/Reverb.h"

namespace tunegen {

namespace {
// Delays in samples at 44100 Hz, mutually prime so the echoes do not pile up.
const int kCombDelays[] = {1103, 1181, 1259, 1327, 1409, 1483, 1559, 1621};
const int kAllPassDelays[] = {557, 443, 347, 227};
const int kStereoSpread = 23;
} // namespace

Reverb::Reverb(int sampleRate, double room, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * room)), damp_(static_cast<float>(0.05 + 0.5 * damping)) {
    double scale = sampleRate / 44100.0;
    for (int side = 0; side < 2; ++side) {
        for (int d : kCombDelays) {
            Comb c;
            // The right side is 23 samples longer; at 48000 Hz the 1103 comb becomes (1103 + 23) *
            // 1.0884 = 1225.6, truncated to 1225, plus 1 = 1226 samples.
            c.buffer.assign(static_cast<size_t>((d + side * kStereoSpread) * scale) + 1, 0.0f);
            combs_[side].push_back(std::move(c));
        }
        for (int d : kAllPassDelays) {
            AllPass a;
            a.buffer.assign(static_cast<size_t>((d + side * kStereoSpread) * scale) + 1, 0.0f);
            allPasses_[side].push_back(std::move(a));
        }
    }
}

float Reverb::runComb(Comb& c, float input) {
    float out = c.buffer[c.pos];
    // A one-pole low-pass on the feedback path: a larger damp_ keeps more of the old value, so
    // high frequencies fade faster.
    c.store = out * (1.0f - damp_) + c.store * damp_;
    c.buffer[c.pos] = input + c.store * feedback_;
    if (++c.pos == c.buffer.size()) c.pos = 0;
    return out;
}

float Reverb::runAllPass(AllPass& a, float input) {
    float delayed = a.buffer[a.pos];
    float out = delayed - input;
    a.buffer[a.pos] = input + delayed * 0.5f;
    if (++a.pos == a.buffer.size()) a.pos = 0;
    return out;
}

void Reverb::process(std::vector<float>& frames, double mix) {
    // The quarter factor offsets summing eight combs.
    const float wet = static_cast<float>(mix) * 0.25f;
    // Frames are taken in pairs, so a trailing odd sample is left unchanged.
    for (size_t i = 0; i + 1 < frames.size(); i += 2) {
        float input = (frames[i] + frames[i + 1]) * 0.5f;
        for (int side = 0; side < 2; ++side) {
            float acc = 0.0f;
            for (Comb& c : combs_[side]) acc += runComb(c, input);
            for (AllPass& a : allPasses_[side]) acc = runAllPass(a, acc);
            frames[i + side] += acc * wet;
        }
    }
}

} // namespace tunegen
