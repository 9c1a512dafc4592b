// Makes an animation: encodes frames (numbered PNG files of a folder, or a
// built-in demo) into a Theora packet file, writes one alpha image per frame
// beside it ("_alpha.<frame>.png", the name the engine looks for) and the
// animation XML whose sequences cut frame ranges out of the video.
#pragma once

#include <string>
#include <vector>

namespace tools {

class ClipGenerator {
public:
    struct Sequence {
        std::string name;
        int first = 0;
        int last = -1;          // inclusive; -1 means the last frame
        float frameRate = 0.0f; // 0 means the clip's rate
    };

    struct Options {
        std::string inputFolder; // numbered frames, or
        std::string demo;        // a DemoClip kind
        int demoFrames = 24;
        int demoWidth = 64, demoHeight = 64;
        std::string outBase;     // "dir/name": dir/name.xml, dir/name.theora, dir/_alpha.N.png
        std::string resourceDir; // how the game names dir
        float frameRate = 15.0f;
        int quality = 48; // Theora quality 0..63
        bool alpha = true;
        std::vector<Sequence> sequences; // none: one sequence of every frame named after the clip
    };

    struct Result {
        std::string xmlPath;
        std::string videoPath;
        int frames = 0;
        int width = 0, height = 0;
        bool alpha = false;
        std::vector<std::string> removedAlphaFiles; // left over from earlier clips
    };

    // "name", "name:first:last" or "name:first:last:fps"; throws
    // std::invalid_argument when it does not read.
    static Sequence parseSequence(const std::string& text);

    explicit ClipGenerator(Options options);
    // Throws std::runtime_error or std::invalid_argument with a message for the user.
    Result run();

private:
    Options options_;
};

} // namespace tools
