// modgen: turns a module score (see ModSong.h) into a ProTracker MOD file.
//   modgen SCORE OUT.mod
#include "tools/modgen/ModError.h"
#include "tools/modgen/ModSong.h"
#include "tools/modgen/ModWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        // Exit code 2 marks wrong usage; every other failure returns 1.
        std::fprintf(stderr, "usage: modgen SCORE OUT.mod\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "modgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    // The whole score is read into memory, because parse takes the complete text.
    text << in.rdbuf();
    try {
        // The output file is opened only after parsing and writing succeed, so a faulty score
        // creates no output file.
        std::vector<uint8_t> bytes = modgen::ModWriter::write(modgen::ModSong::parse(text.str()));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // A failed open or write leaves the stream failed; it is checked after close, so a failure
        // while flushing buffered bytes is caught too.
        if (!out) {
            std::fprintf(stderr, "modgen: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const modgen::ModError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
