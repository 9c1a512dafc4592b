// tunegen: renders a text score (see Score.h) to a 16-bit WAV file.
//   tunegen SCORE OUT.wav [--rate HZ] [--mono] [--peak DB]
#include "tools/tunegen/Score.h"
#include "tools/tunegen/ScoreError.h"
#include "tools/tunegen/Synth.h"
#include "tools/tunegen/WavWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Exit status 2 marks bad arguments; 1 marks a failed read, parse, render or write.
int usage() {
    std::fprintf(stderr, "usage: tunegen SCORE OUT.wav [--rate HZ] [--mono] [--peak DB]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string scorePath, outPath;
    int rate = 44100;
    bool mono = false;
    double peakDb = -1.0;
    // Options may appear anywhere. The first bare argument is the score and the second the output;
    // a third is an error. A trailing --rate or --peak with no value falls through and is taken as
    // a path.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rate" && i + 1 < argc) {
            // A non-number gives 0 and fails the range check.
            rate = std::atoi(argv[++i]);
            if (rate < 8000 || rate > 96000) return usage();
        } else if (a == "--mono") {
            mono = true;
        } else if (a == "--peak" && i + 1 < argc) {
            peakDb = std::atof(argv[++i]);
            if (peakDb > 0.0 || peakDb < -60.0) return usage();
        } else if (scorePath.empty()) {
            scorePath = a;
        } else if (outPath.empty()) {
            outPath = a;
        } else {
            return usage();
        }
    }
    if (scorePath.empty() || outPath.empty()) return usage();

    std::ifstream in(scorePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tunegen: cannot read %s\n", scorePath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        tunegen::Score score = tunegen::Score::parse(text.str());
        std::vector<float> stereo = tunegen::Synth(rate).render(score);
        std::vector<float> samples;
        if (mono) {
            samples.reserve(stereo.size() / 2);
            // Mono averages left and right, so a full-scale sample on one side alone becomes
            // half-scale.
            for (size_t i = 0; i + 1 < stereo.size(); i += 2) samples.push_back((stereo[i] + stereo[i + 1]) * 0.5f);
        } else {
            samples = std::move(stereo);
        }
        // Normalising after the downmix sets the peak of what is actually written.
        tunegen::Synth::normalise(samples, peakDb);
        tunegen::WavWriter::write(outPath, samples, mono ? 1 : 2, rate);
    } catch (const tunegen::ScoreError& e) {
        std::fprintf(stderr, "%s: %s\n", scorePath.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tunegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
