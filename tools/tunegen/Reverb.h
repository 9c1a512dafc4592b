// A small stereo room reverb: parallel damped comb filters into a chain of
// all-pass filters, with slightly different delays per side for width.
#pragma once

#include <cstddef>
#include <vector>

namespace tunegen {

class Reverb {
public:
    // room 0..1 sets the decay time; damping 0..1 how fast highs die away.
    Reverb(int sampleRate, double room, double damping);

    // Adds the reverberated signal of interleaved stereo `frames` to it, scaled by mix.
    void process(std::vector<float>& frames, double mix);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t pos = 0;
    };

    float runComb(Comb& c, float input);
    static float runAllPass(AllPass& a, float input);

    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    float feedback_;
    float damp_;
};

} // namespace tunegen
