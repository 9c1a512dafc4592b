// clipgen: encodes a short animation into a Theora packet file with its
// animation XML and per-frame alpha images.

#include "tools/clipgen/ClipGenerator.h"
#include "tools/toolbase/CommandLine.h"

#include <cstdio>
#include <exception>

namespace {

// Printed to stdout for --help and to stderr when the required options are wrong, so help and
// usage error share one text.
const char* const kUsage =
    "usage: clipgen (--input <folder> | --demo spinner|ring) --out <dir/name> [options]\n"
    "writes dir/name.theora (Theora packets), dir/name.xml (animations) and dir/_alpha.<n>.png\n"
    "options:\n"
    "  --input <folder>       frames <prefix><number>.png in number order (mask _<file> optional)\n"
    "  --demo <kind>          draw the frames: spinner (turning gem) or ring (glowing ring)\n"
    "  --frames <n>           demo frame count (default 24)\n"
    "  --size <WxH>           demo frame size (default 64x64)\n"
    "  --fps <rate>           frame rate of the video and of sequences without one (default 15)\n"
    "  --quality <0..63>      Theora quality (default 48)\n"
    "  --sequence <name[:first:last[:fps]]>  a sequence, last frame inclusive; repeatable\n"
    "                         (default: one sequence of every frame, named after the clip)\n"
    "  --res-dir <dir>        how the game names the output folder (default: the folder of --out)\n"
    "  --no-alpha             write no alpha images (colours are then over black)\n";

} // namespace

int main(int argc, char** argv)
{
    try {
        tools::CommandLine cmd(argc, argv,
                               {"input", "demo", "frames", "size", "out", "fps", "quality",
                                "sequence", "res-dir"},
                               {"no-alpha", "help"});
        if (cmd.has("help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Comparing the two has() results is true when both --input and --demo are given or
        // neither is, so exactly one frame source must be chosen; exit code 2 marks a usage error,
        // apart from 1 for a failed run.
        if (!cmd.has("out") || cmd.has("input") == cmd.has("demo")) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        using tools::CommandLine;
        tools::ClipGenerator::Options o;
        o.inputFolder = cmd.value("input");
        o.demo = cmd.value("demo");
        if (cmd.has("frames"))
            o.demoFrames = CommandLine::toInt(cmd.value("frames"), 1, 1000, "--frames");
        if (cmd.has("size"))
            CommandLine::toPair(cmd.value("size"), 8, 1024, "--size", o.demoWidth, o.demoHeight);
        o.outBase = cmd.value("out");
        // The resource folder defaults to the part of --out before its last slash: "clips/intro"
        // gives "clips", while a bare "intro" gives an empty folder.
        auto slash = o.outBase.find_last_of('/');
        o.resourceDir = cmd.value("res-dir", slash == std::string::npos ? "" : o.outBase.substr(0, slash));
        // Trailing slashes are dropped so "res//" becomes "res", but a lone "/" is kept because
        // the loop stops at one character.
        while (o.resourceDir.size() > 1 && o.resourceDir.back() == '/')
            o.resourceDir.pop_back();
        if (cmd.has("fps"))
            o.frameRate = CommandLine::toFloat(cmd.value("fps"), 0.01f, 1000.0f, "--fps");
        if (cmd.has("quality"))
            o.quality = CommandLine::toInt(cmd.value("quality"), 0, 63, "--quality");
        // Sequences keep the order they are given in; each is parsed here, before the generator
        // runs.
        for (const std::string& text : cmd.values("sequence"))
            o.sequences.push_back(tools::ClipGenerator::parseSequence(text));
        o.alpha = !cmd.has("no-alpha");

        // Errors from the run, like those of the option parsing above, reach the handler below.
        tools::ClipGenerator::Result r = tools::ClipGenerator(o).run();
        for (const std::string& path : r.removedAlphaFiles)
            std::printf("clipgen: removed stale alpha image %s\n", path.c_str());
        std::printf("clipgen: wrote %s and %s (%d frames, %dx%d%s)\n", r.xmlPath.c_str(),
                    r.videoPath.c_str(), r.frames, r.width, r.height,
                    r.alpha ? ", with alpha images" : "");
        return 0;
    } catch (const std::exception& e) {
        // Any std::exception ends the run with its message and exit code 1.
        std::fprintf(stderr, "clipgen: %s\n", e.what());
        return 1;
    }
}
