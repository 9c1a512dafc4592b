// The layers of the code point one way: every quoted include of a source
// file, and every library a library links, reaches a library on an earlier
// line of the layer list in docs/architecture.md (never one on its own line
// or a later one); a test program links only the library it tests and what
// lies below it. Which library holds a file comes from the build
// (layering/libraries.txt); a header belongs with the .cpp of its name, else
// with the lowest library of its folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VH_SOURCE_DIR;

// The folders whose code makes up the game's libraries.
const std::vector<std::string> kSourceFolders = {"engine", "platform", "dxdriver", "simplesound", "music",
                                                 "resources", "ui", "source"};
// Folders that sit above every library: nothing in a library includes them.
const std::vector<std::string> kOuterFolders = {"tests", "tools", "bench", "fuzz"};

struct LayerOrder {
    std::map<std::string, int> lineOf;  // library -> line of the layer list, 0 lowest
    std::vector<std::string> problems;
};

// The fenced "layers" block of docs/architecture.md: one line per layer,
// lowest first, library names separated by spaces.
LayerOrder readLayerOrder(const fs::path& doc)
{
    LayerOrder order;
    std::ifstream in(doc);
    if (!in) {
        order.problems.push_back("cannot read " + doc.string());
        return order;
    }
    std::string line;
    bool inBlock = false;
    bool seen = false;
    int number = 0;
    while (std::getline(in, line)) {
        if (!inBlock && line == "```layers") {
            inBlock = seen = true;
            continue;
        }
        if (inBlock && line.rfind("```", 0) == 0)
            break;
        if (!inBlock)
            continue;
        std::istringstream words(line);
        std::string name;
        bool any = false;
        while (words >> name) {
            if (!order.lineOf.emplace(name, number).second)
                order.problems.push_back("library " + name + " is named twice in the layer list");
            any = true;
        }
        if (any)
            ++number;
    }
    if (!seen)
        order.problems.push_back(doc.string() + " has no ```layers block");
    return order;
}

struct Library {
    std::string name;
    fs::path folder;  // relative to the root
    std::set<std::string> links;
};

// A test program: the folder of its CMakeLists, its own sources (root-relative)
// and the targets it links directly.
struct TestProgram {
    std::string name;
    fs::path folder;
    std::vector<std::string> sources;
    std::set<std::string> links;
};

struct LibraryMap {
    std::vector<Library> libraries;
    std::vector<TestProgram> tests;
    std::map<std::string, std::string> ownerOfSource;  // root-relative .cpp -> library
    std::set<std::string> programSources;             // the programs' own files: above every library
    std::string error;
};

bool startsWithFolder(const std::string& path, const std::string& folder)
{
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

std::string relativeToRoot(const fs::path& path)
{
    return fs::path(path).lexically_normal().lexically_relative(kRoot).generic_string();
}

LibraryMap readLibraryMap(const fs::path& file)
{
    LibraryMap map;
    std::ifstream in(file);
    if (!in) {
        map.error = "cannot read " + file.string() + " (written when CMake configures)";
        return map;
    }
    std::string line;
    bool inProgram = false;
    bool inTest = false;
    fs::path programFolder;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string kind = line.substr(0, space);
        const std::string rest = line.substr(space + 1);
        if (kind == "test") {
            inTest = true;
            inProgram = false;
            const std::size_t split = rest.find(' ');
            map.tests.push_back({rest.substr(0, split), relativeToRoot(rest.substr(split + 1)), {}, {}});
            continue;
        }
        if (inTest && kind != "library" && kind != "program") {
            TestProgram& test = map.tests.back();
            if (kind == "link") {
                test.links.insert(rest);
            } else if (kind == "source") {
                fs::path source(rest);
                if (source.is_relative())
                    source = kRoot / test.folder / source;
                const std::string relative = relativeToRoot(source);
                if (relative.rfind("..", 0) != 0)
                    test.sources.push_back(relative);
            }
            continue;
        }
        inTest = false;
        if (kind == "program") {
            inProgram = true;
            programFolder = relativeToRoot(rest.substr(rest.find(' ') + 1));
            continue;
        }
        if (inProgram && kind == "source") {
            fs::path source(rest);
            if (source.is_relative())
                source = kRoot / programFolder / source;
            map.programSources.insert(relativeToRoot(source));
            continue;
        }
        if (kind == "library")
            inProgram = false;
        else if (inProgram)
            continue;
        if (kind == "library") {
            const std::size_t split = rest.find(' ');
            Library library;
            library.name = rest.substr(0, split);
            library.folder = relativeToRoot(rest.substr(split + 1));
            map.libraries.push_back(library);
        } else if (map.libraries.empty()) {
            continue;
        } else if (kind == "source") {
            fs::path source(rest);
            if (source.is_relative())
                source = kRoot / map.libraries.back().folder / source;
            const std::string relative = relativeToRoot(source);
            if (relative.rfind("..", 0) != 0)
                map.ownerOfSource[relative] = map.libraries.back().name;
        } else if (kind == "link") {
            map.libraries.back().links.insert(rest);
        }
    }
    return map;
}

bool inAny(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return startsWithFolder(path, folder); });
}

class Layering {
public:
    Layering(LibraryMap map, LayerOrder order) : map_(std::move(map)), order_(std::move(order)) {}

    // The library that holds the file (root-relative), if any. A file that
    // no library lists goes with the lowest library of its folder (the
    // highest, for the folder a test mirrors).
    std::optional<std::string> ownerOf(const std::string& path, bool highest = false) const
    {
        if (auto it = map_.ownerOfSource.find(path); it != map_.ownerOfSource.end())
            return it->second;
        const fs::path file(path);
        const std::string twin = (file.parent_path() / file.stem()).generic_string() + ".cpp";
        if (auto it = map_.ownerOfSource.find(twin); it != map_.ownerOfSource.end())
            return it->second;
        // The lowest library of the nearest folder that holds one.
        for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
            std::optional<std::string> lowest;
            for (const Library& library : map_.libraries) {
                if (library.folder != folder)
                    continue;
                if (!lowest || (highest ? lineOf(library.name) > lineOf(*lowest)
                                        : lineOf(library.name) < lineOf(*lowest)))
                    lowest = library.name;
            }
            if (lowest)
                return lowest;
        }
        return std::nullopt;
    }

    int lineOf(const std::string& library) const
    {
        auto it = order_.lineOf.find(library);
        return it == order_.lineOf.end() ? -1 : it->second;
    }

    bool layered(const std::string& library) const { return order_.lineOf.count(library) != 0; }
    bool isProgramSource(const std::string& path) const { return map_.programSources.count(path) != 0; }

    // Every library the target reaches through its links, itself left out.
    std::set<std::string> linkClosure(const std::set<std::string>& links) const
    {
        std::set<std::string> reached;
        std::vector<std::string> pending(links.begin(), links.end());
        while (!pending.empty()) {
            const std::string next = pending.back();
            pending.pop_back();
            if (!reached.insert(next).second)
                continue;
            for (const Library& library : map_.libraries) {
                if (library.name == next)
                    pending.insert(pending.end(), library.links.begin(), library.links.end());
            }
        }
        return reached;
    }

    const LibraryMap& map() const { return map_; }
    const LayerOrder& order() const { return order_; }

private:
    LibraryMap map_;
    LayerOrder order_;
};

Layering loadLayering()
{
    return Layering(readLibraryMap(fs::path(VH_BINARY_DIR) / "layering" / "libraries.txt"),
                    readLayerOrder(kRoot / "docs" / "architecture.md"));
}

struct Include {
    std::string from;    // root-relative file
    std::string text;    // as written
    std::string target;  // root-relative file it names
};

// The quoted includes of the file that name a file of the tree (from the
// root, or from the including file's folder).
std::vector<Include> includesOf(const std::string& path)
{
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    std::ifstream lines(kRoot / path);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (!std::regex_search(line, match, kInclude))
            continue;
        const std::string text = match[1];
        for (const fs::path& candidate : {kRoot / text, (kRoot / path).parent_path() / text}) {
            if (fs::is_regular_file(candidate)) {
                found.push_back({path, text, relativeToRoot(candidate)});
                break;
            }
        }
    }
    return found;
}

std::vector<std::string> filesUnder(const std::vector<std::string>& folders)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(kRoot / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
                files.push_back(relativeToRoot(entry.path()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The upward edges found, each with the message that names it.
class EdgeReport {
public:
    void add(const std::string& message) { problems_.push_back(message); }
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// What a file of a library may not include: a file of a library that is not
// on an earlier line, or a file of the outer folders. Empty when allowed.
std::string upwardInclude(const Layering& layering, const std::string& owner, const Include& include)
{
    if (inAny(include.target, kOuterFolders))
        return include.from + ": #include \"" + include.text + "\" reaches " + include.target +
               ", outside the libraries";
    const std::optional<std::string> target = layering.ownerOf(include.target);
    if (!target || *target == owner || !layering.layered(*target))
        return {};
    if (layering.lineOf(*target) < layering.lineOf(owner))
        return {};
    return include.from + ": #include \"" + include.text + "\" reaches " + *target + " (layer " +
           std::to_string(layering.lineOf(*target)) + ") from " + owner + " (layer " +
           std::to_string(layering.lineOf(owner)) + ")";
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(Layering, TheLayerListNamesEveryLibraryOnce)
{
    const Layering layering = loadLayering();
    ASSERT_EQ(layering.map().error, "");
    std::vector<std::string> problems = layering.order().problems;
    std::set<std::string> built;
    for (const Library& library : layering.map().libraries) {
        built.insert(library.name);
        if (inAny(library.folder.generic_string(), kSourceFolders) && !layering.layered(library.name))
            problems.push_back("library " + library.name + " (" + library.folder.generic_string() +
                               ") is missing from the layer list");
    }
    for (const auto& [name, line] : layering.order().lineOf) {
        if (!built.count(name))
            problems.push_back("the layer list names " + name + ", which the build does not make");
    }
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(Layering, EveryLibraryLinksOnlyLibrariesBelowIt)
{
    const Layering layering = loadLayering();
    ASSERT_EQ(layering.map().error, "");
    EdgeReport report;
    for (const Library& library : layering.map().libraries) {
        if (!layering.layered(library.name))
            continue;
        for (const std::string& link : library.links) {
            if (layering.layered(link) && layering.lineOf(link) >= layering.lineOf(library.name))
                report.add(library.name + " (layer " + std::to_string(layering.lineOf(library.name)) + ") links " +
                               link + " (layer " + std::to_string(layering.lineOf(link)) + ")");
        }
    }
    EXPECT_TRUE(report.problems().empty()) << joined(report.problems());
}

TEST(Layering, NoSourceFileIncludesALibraryAboveItsOwn)
{
    const Layering layering = loadLayering();
    ASSERT_EQ(layering.map().error, "");
    EdgeReport report;
    const std::vector<std::string> files = filesUnder(kSourceFolders);
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        const std::optional<std::string> owner = layering.ownerOf(file);
        if (!owner || !layering.layered(*owner) || layering.isProgramSource(file))
            continue;
        for (const Include& include : includesOf(file)) {
            const std::string problem = upwardInclude(layering, *owner, include);
            if (!problem.empty())
                report.add(problem);
        }
    }
    EXPECT_TRUE(report.problems().empty()) << report.problems().size() << " upward includes:\n"
                                           << joined(report.problems());
}

// A test mirrors its sources: tests/<folder>/... tests the libraries of
// <folder> and may include the highest of them, what lies on its line and
// below, the tests' own files (tests/support) and the tools that make test
// data (tools/).
TEST(Layering, TestsIncludeOnlyTheirLibraryAndWhatLiesBelowIt)
{
    const Layering layering = loadLayering();
    ASSERT_EQ(layering.map().error, "");
    EdgeReport report;
    for (const std::string& file : filesUnder({"tests"})) {
        const std::string mirrored = file.substr(std::string("tests/").size());
        if (!inAny(mirrored, kSourceFolders))
            continue;
        const std::optional<std::string> owner = layering.ownerOf(mirrored, true);
        if (!owner || !layering.layered(*owner))
            continue;
        for (const Include& include : includesOf(file)) {
            if (inAny(include.target, kOuterFolders))
                continue;
            const std::optional<std::string> target = layering.ownerOf(include.target);
            if (target && layering.layered(*target) && layering.lineOf(*target) == layering.lineOf(*owner))
                continue;
            const std::string problem = upwardInclude(layering, *owner, include);
            if (!problem.empty())
                report.add(problem);
        }
    }
    EXPECT_TRUE(report.problems().empty()) << report.problems().size() << " upward includes:\n"
                                           << joined(report.problems());
}

// A test program links as its files include: a program of tests/<folder>
// may reach, directly or through the test-support libraries, the highest
// library of the folders its sources mirror and what lies on its line and
// below. Programs of folders that mirror no library may link anything.
TEST(Layering, EveryTestProgramLinksOnlyItsLibraryAndWhatLiesBelowIt)
{
    const Layering layering = loadLayering();
    ASSERT_EQ(layering.map().error, "");
    ASSERT_FALSE(layering.map().tests.empty()) << "the library map names no test program";
    EdgeReport report;
    for (const TestProgram& test : layering.map().tests) {
        std::optional<std::string> tested;
        for (const std::string& source : test.sources) {
            if (!startsWithFolder(source, "tests"))
                continue;
            const std::string mirrored = source.substr(std::string("tests/").size());
            if (!inAny(mirrored, kSourceFolders))
                continue;
            const std::optional<std::string> owner = layering.ownerOf(mirrored, true);
            if (owner && layering.layered(*owner) && (!tested || layering.lineOf(*owner) > layering.lineOf(*tested)))
                tested = owner;
        }
        if (!tested)
            continue;
        std::string upward;
        for (const std::string& link : layering.linkClosure(test.links)) {
            if (layering.layered(link) && layering.lineOf(link) > layering.lineOf(*tested))
                upward += (upward.empty() ? "" : ", ") + link + " (layer " + std::to_string(layering.lineOf(link)) +
                          (test.links.count(link) ? ")" : ", through test support)");
        }
        if (!upward.empty())
            report.add(test.name + " (" + test.folder.generic_string() + ", tests " + *tested + ", layer " +
                       std::to_string(layering.lineOf(*tested)) + ") links " + upward);
    }
    EXPECT_TRUE(report.problems().empty()) << report.problems().size() << " test programs link upward:\n"
                                           << joined(report.problems());
}

} // namespace
