// safpack: packs a folder of data files into one resource archive.
//   safpack <folder> <archive>
// Entry names are the files' paths below the folder, lower-cased, with
// forward slashes. The same files always give the same archive bytes.

#include "tools/safpack/ArchiveBuilder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: safpack <folder> <archive>\n");
        return 2;
    }
    std::string error;
    std::size_t count = 0;
    if (!safpack::packFolder(argv[1], argv[2], error, &count)) {
        std::fprintf(stderr, "safpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("safpack: %zu entries written to %s\n", count, argv[2]);
    return 0;
}
