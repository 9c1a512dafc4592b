// fontgen: makes a bitmap font (image and description XML) from a TrueType font.

#include "tools/fontgen/FontGenerator.h"
#include "tools/toolbase/CommandLine.h"

#include <cstdio>
#include <exception>

namespace {

// Printed to stdout for --help and to stderr when --ttf, --size or --out is missing.
const char* const kUsage =
    "usage: fontgen --ttf <font.ttf> --size <px> --out <dir/name> [options]\n"
    "writes dir/name.png (white glyphs on transparent, unless coloured) and dir/name.xml\n"
    "options:\n"
    "  --res-dir <dir>        how the game names the output folder (default: the folder of --out)\n"
    "  --charset <set>        ascii (32..126, default), latin1 or cp1252 (adds 128..255)\n"
    "  --gap <px>             blank pixels around each glyph cell (default 1)\n"
    "  --width <px>           image width (default: the smallest power of two that keeps it square-ish)\n"
    "  --color <RRGGBB>       glyph colour (default FFFFFF)\n"
    "  --outline <px>         outline radius (default 0)\n"
    "  --outline-color <RRGGBB>  outline colour (default 000000)\n"
    "  --shadow <dx,dy>       drop shadow offset right and down (default none)\n"
    "  --shadow-color <RRGGBB>   shadow colour (default 000000)\n"
    "  --shadow-opacity <0..1>   shadow opacity (default 0.5)\n";

} // namespace

int main(int argc, char** argv)
{
    try {
        tools::CommandLine cmd(argc, argv,
                               {"ttf", "size", "out", "res-dir", "charset", "gap", "width", "color",
                                "outline", "outline-color", "shadow", "shadow-color",
                                "shadow-opacity"},
                               {"help"});
        if (cmd.has("help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The three options without defaults must be present; exit 2 marks this usage error, apart
        // from 1 for a failed run.
        if (!cmd.has("ttf") || !cmd.has("size") || !cmd.has("out")) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        using tools::CommandLine;
        tools::FontGenerator::Options o;
        o.ttfPath = cmd.value("ttf");
        // These bounds match the checks in FontGenerator's validate(), so both accept the same
        // sizes.
        o.pixelSize = CommandLine::toInt(cmd.value("size"), 4, 256, "--size");
        o.outBase = cmd.value("out");
        auto slash = o.outBase.find_last_of('/');
        // The resource folder defaults to the part of --out before the last slash: "fonts/big"
        // gives "fonts", while a bare "big" gives an empty folder and the XML then names just
        // big.png.
        o.resourceDir = cmd.value("res-dir", slash == std::string::npos ? "" : o.outBase.substr(0, slash));
        // Trailing slashes are dropped, so "fonts/" becomes "fonts", but a lone "/" stays.
        while (o.resourceDir.size() > 1 && o.resourceDir.back() == '/')
            o.resourceDir.pop_back();
        // Without --charset the Options default "ascii" is passed back; an unknown name is only
        // rejected when run() builds the set.
        o.charset = cmd.value("charset", o.charset);
        if (cmd.has("gap"))
            o.gap = CommandLine::toInt(cmd.value("gap"), 0, 16, "--gap");
        // Left out, atlasWidth stays 0 and run() picks a power-of-two width itself.
        if (cmd.has("width"))
            o.atlasWidth = CommandLine::toInt(cmd.value("width"), 16, 8192, "--width");
        if (cmd.has("color"))
            o.fillColour = CommandLine::toColour(cmd.value("color"), "--color");
        if (cmd.has("outline"))
            o.outline = CommandLine::toInt(cmd.value("outline"), 0, 8, "--outline");
        if (cmd.has("outline-color"))
            o.outlineColour = CommandLine::toColour(cmd.value("outline-color"), "--outline-color");
        // Both offsets of the dx,dy pair are bounded 0..16 as validate() requires, and go straight
        // into shadowX and shadowY.
        if (cmd.has("shadow"))
            CommandLine::toPair(cmd.value("shadow"), 0, 16, "--shadow", o.shadowX, o.shadowY);
        if (cmd.has("shadow-color"))
            o.shadowColour = CommandLine::toColour(cmd.value("shadow-color"), "--shadow-color");
        if (cmd.has("shadow-opacity"))
            o.shadowOpacity = CommandLine::toFloat(cmd.value("shadow-opacity"), 0.0f, 1.0f,
                                                   "--shadow-opacity");

        // run() checks the options again and does all the writing; its errors reach the handler
        // below.
        tools::FontGenerator::Result r = tools::FontGenerator(o).run();
        std::printf("fontgen: wrote %s and %s (%d glyphs, %dx%d image)\n", r.xmlPath.c_str(),
                    r.pngPath.c_str(), r.glyphCount, r.imageWidth, r.imageHeight);
        return 0;
    } catch (const std::exception& e) {
        // Any std::exception ends the run with its message and exit code 1.
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
}
