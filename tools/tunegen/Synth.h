// Renders a Score to stereo samples: each note is synthesised by its voice
// (additive, FM, plucked string, filtered noise or kick drum) under an ADSR
// envelope, panned, summed, passed through the reverb and folded into a
// seamless loop of exactly the piece's length.
#pragma once

#include "tools/tunegen/Score.h"

#include <vector>

namespace tunegen {

class Synth {
public:
    explicit Synth(int sampleRate);

    // Interleaved stereo frames. A looping score gives exactly
    // score.lengthSeconds(): what rings on past the end (releases, reverb)
    // is added to the beginning, so that the piece loops without a seam.
    // Otherwise the tail is kept, up to where it falls silent.
    std::vector<float> render(const Score& score) const;

    // Gain applied to a buffer so that its loudest sample is at `peakDb` dBFS.
    static void normalise(std::vector<float>& samples, double peakDb);

private:
    void renderNote(const VoiceSettings& v, const NoteEvent& n, double secondsPerBeat,
                    unsigned seed, std::vector<float>& out) const;
    double envelope(const VoiceSettings& v, double t, double held) const;

    int rate_;
};

} // namespace tunegen
