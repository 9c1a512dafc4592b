// The generated data folder: every image, sound and piece of music the
// content build promises is there, decodes and is what it should be.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root of the generated data folder. Every path the tests open is joined onto it, for example
// kData / "images" / "cells/pot.png".
const fs::path kData = VH_GAMEDATA_DIR;

// Reads the whole file as raw bytes. A file that can't be opened gives an empty vector, not an
// error, so callers check the size or emptiness before indexing into it.
std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PNG decoded to 8-bit RGBA, with what its header said.
struct Png {
    // True only once the whole image has been decoded. When false, error holds the message libpng
    // left behind.
    bool ok = false;
    std::string error;
    unsigned width = 0, height = 0;
    // The raw colour-type byte from the IHDR chunk, compared against the PNG_COLOR_TYPE_*
    // constants. It stays -1 when the file is too short to contain it.
    int colorType = -1;
    // Decoded pixels, four bytes each in R, G, B, A order, with rows packed and no padding. A grey
    // image arrives with its grey value copied into R, G and B.
    std::vector<uint8_t> rgba;
};

// Makes two libpng calls: the first reads the header and size, the second fills the buffer. If
// either fails, the returned Png has ok false and carries image.message as its error.
Png decodePng(const fs::path& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // begin_read fills width and height. It must succeed before the output format and the buffer
    // size can be chosen.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        out.error = image.message;
        return out;
    }
    // The header's colour type, read separately: the simplified API hides it.
    std::vector<uint8_t> bytes = readFile(path);
    // A PNG starts with an 8-byte signature, then a 4-byte length, "IHDR", a 4-byte width, a
    // 4-byte height and a 1-byte bit depth, so the colour type sits at offset 8+4+4+4+4+1 = 25.
    if (bytes.size() > 25) out.colorType = bytes[25];
    // The format must be set before PNG_IMAGE_SIZE is used, because that size is width times
    // height times the format's bytes per pixel. A 64 by 64 RGBA image needs 16384 bytes.
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows are packed at width times 4 bytes, which matches the vector
    // sized just above.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        out.error = image.message;
        png_image_free(&image);
        return out;
    }
    out.ok = true;
    return out;
}

// Alpha: a sprite with transparent and solid parts; Overlay: light laid over
// other pictures, translucent throughout; Opaque: no alpha; Masked: colour
// plus a separate grey mask.
enum class Kind { Alpha, Overlay, Opaque, Masked };

// One expected image: where it lives, the size its header must report, and which Kind of alpha
// checks it gets.
struct ImageCase {
    std::string name; // under images/, without .png
    unsigned width, height;
    Kind kind;
};

// Lets gtest print the case by its name in failure messages instead of as raw bytes.
void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

// Builds the full list of expected images. Many names come from the loops, not the literal list:
// "paths/spoke3_lit_gold" and "ui/icon_close_over" are produced by nested loops.
std::vector<ImageCase> imageCases() {
    std::vector<ImageCase> v = {
        {"cells/cell", 64, 64, Kind::Alpha},          {"cells/pot", 64, 64, Kind::Masked},
        {"cells/highlight", 64, 64, Kind::Alpha},
        {"items/coin", 32, 32, Kind::Alpha},          {"items/star", 32, 32, Kind::Alpha},
        {"items/lightning", 32, 32, Kind::Alpha},     {"items/hourglass", 32, 32, Kind::Alpha},
        {"items/gem_ruby", 32, 32, Kind::Alpha},      {"items/gem_sapphire", 32, 32, Kind::Alpha},
        {"items/gem_emerald", 32, 32, Kind::Alpha},   {"items/gem_amethyst", 32, 32, Kind::Alpha},
        {"ui/button_normal", 160, 40, Kind::Alpha},   {"ui/button_hover", 160, 40, Kind::Alpha},
        {"ui/button_pressed", 160, 40, Kind::Alpha},  {"ui/panel", 400, 300, Kind::Masked},
        {"ui/logo", 480, 140, Kind::Alpha},           {"backgrounds/title", 800, 600, Kind::Opaque},
        {"backgrounds/play", 800, 600, Kind::Opaque}, {"cursors/arrow", 32, 32, Kind::Alpha},
        {"cursors/hand", 32, 32, Kind::Alpha},        {"cursors/busy", 32, 32, Kind::Alpha},
        {"particles/glow", 32, 32, Kind::Alpha},      {"particles/spark", 16, 16, Kind::Alpha},
        {"particles/mote0", 16, 16, Kind::Alpha},     {"particles/mote1", 16, 16, Kind::Alpha},
        {"particles/mote2", 16, 16, Kind::Alpha},     {"particles/flare0", 24, 24, Kind::Alpha},
        {"particles/flare1", 24, 24, Kind::Alpha},    {"items/sheen", 32, 32, Kind::Overlay},
        {"icon203", 64, 64, Kind::Alpha},             {"ui/editfield", 240, 36, Kind::Alpha},
        {"ui/caret", 6, 24, Kind::Alpha},
    };
    v.push_back({"ui/listwell", 240, 200, Kind::Alpha});
    v.push_back({"ui/optionstablet", 440, 500, Kind::Alpha});
    v.push_back({"ui/namescroll", 420, 200, Kind::Alpha});
    v.push_back({"ui/confirmslab", 420, 220, Kind::Alpha});
    // Four 32 by 32 checkbox looks: ui/checkbox_off, ui/checkbox_off_over, ui/checkbox_on and
    // ui/checkbox_on_over.
    for (const char* look : {"off", "off_over", "on", "on_over"})
        v.push_back({std::string("ui/checkbox_") + look, 32, 32, Kind::Alpha});
    v.push_back({"loading/trough", 420, 40, Kind::Alpha});
    v.push_back({"loading/bar", 408, 24, Kind::Alpha});
    for (const char* look : {"up", "over", "pressed", "sealed"})
        v.push_back({std::string("ui/sun_") + look, 112, 112, Kind::Alpha});
    for (const char* look : {"up", "over", "pressed"})
        v.push_back({std::string("ui/icon_window_") + look, 40, 40, Kind::Alpha});
    // Three icons times three looks give nine 40 by 40 buttons, such as ui/icon_left_pressed.
    for (const char* icon : {"close", "left", "right"})
        for (const char* look : {"up", "over", "pressed"})
            v.push_back({std::string("ui/icon_") + icon + "_" + look, 40, 40, Kind::Alpha});
    // Ten pieces, each plain and with "_lit", give twenty 64 by 64 path images.
    for (const char* piece : {"spoke0", "spoke1", "spoke2", "spoke3", "spoke4", "spoke5", "straight", "bend",
                              "curve", "hub"}) {
        v.push_back({std::string("paths/") + piece, 64, 64, Kind::Alpha});
        v.push_back({std::string("paths/") + piece + "_lit", 64, 64, Kind::Alpha});
    }
    for (const char* side : {"0", "1", "2", "3", "4", "5"})
        v.push_back({std::string("paths/spoke") + side + "_spark", 64, 64, Kind::Alpha});
    // A joint reaches from the cell's middle into the neighbour's.
    for (const char* side : {"0", "1", "2"})
        for (const char* state : {"", "_lit", "_spark"})
            v.push_back({std::string("paths/joint") + side + state, 176, 176, Kind::Alpha});
    v.push_back({"cells/hover", 64, 64, Kind::Alpha});
    // Each metal adds one energiser, six lit spokes, three lit joints and six combo lamps. That is
    // 16 images per metal, 48 over the three metals.
    for (const char* metal : {"copper", "silver", "gold"}) {
        v.push_back({std::string("cells/energiser_") + metal, 64, 64, Kind::Alpha});
        for (const char* side : {"0", "1", "2", "3", "4", "5"})
            v.push_back({std::string("paths/spoke") + side + "_lit_" + metal, 64, 64, Kind::Alpha});
        for (const char* side : {"0", "1", "2"})
            v.push_back({std::string("paths/joint") + side + "_lit_" + metal, 176, 176, Kind::Alpha});
        for (const char* side : {"0", "1", "2", "3", "4", "5"})
            v.push_back({std::string("cells/combolamp") + side + "_" + metal, 64, 64, Kind::Alpha});
    }
    v.push_back({"cells/clashrim", 64, 64, Kind::Alpha});
    v.push_back({"cells/combohub", 64, 64, Kind::Alpha});
    for (const char* particle : {"chip0", "chip1", "ember0"})
        v.push_back({std::string("particles/") + particle, 16, 16, Kind::Alpha});
    v.push_back({"particles/sparkle", 32, 32, Kind::Alpha});
    v.push_back({"cells/leveldone", 64, 64, Kind::Alpha});
    // The siren, the spinner and the globs; acid drops and ice shards.
    for (const char* creature : {"siren", "sirennotes", "spinner", "acidglob", "starglob"})
        v.push_back({std::string("cells/") + creature, 64, 64, Kind::Alpha});
    for (const char* particle : {"acid0", "fizz0", "ice0", "ice1"})
        v.push_back({std::string("particles/") + particle, 16, 16, Kind::Alpha});
    // The creatures, their looks while they act, and what they leave.
    for (const char* creature : {"kraken", "krakenswirl", "medusa", "medusaglare", "stoneskin", "stonecell",
                                 "minotaur", "minotaurrage", "rubble", "pandora", "pandoralid"})
        v.push_back({std::string("cells/") + creature, 64, 64, Kind::Alpha});
    v.push_back({"particles/venom0", 16, 16, Kind::Alpha});
    // The coin scale: its column, beam, chains and tray, and acid on its coins.
    v.push_back({"hud/scalepillar", 28, 424, Kind::Alpha});
    v.push_back({"hud/scalebeam", 108, 106, Kind::Alpha});
    v.push_back({"hud/scalechain", 10, 132, Kind::Alpha});
    v.push_back({"hud/scaletray", 112, 22, Kind::Alpha});
    v.push_back({"hud/acidoncoins", 40, 24, Kind::Alpha});
    // The game manager's in-game menu, game-over panel and growing star.
    v.push_back({"ui/menutablet", 320, 360, Kind::Alpha});
    v.push_back({"ui/gameoverpanel", 440, 280, Kind::Alpha});
    v.push_back({"particles/starglow0", 96, 96, Kind::Alpha});
    // The game journal: its tiled parchment, its rollers and the ink sketch of a story page.
    v.push_back({"journal/page", 500, 300, Kind::Opaque});
    v.push_back({"journal/roller", 560, 40, Kind::Alpha});
    v.push_back({"journal/valley", 240, 96, Kind::Alpha});
    // The title's book: a page's rule and the mark of a new high score.
    v.push_back({"journal/rule", 420, 8, Kind::Alpha});
    v.push_back({"journal/rowmark", 216, 28, Kind::Alpha});
    // The level's board well and the chapters' skies.
    v.push_back({"level/well_normal", 304, 356, Kind::Alpha});
    v.push_back({"level/well_frenzy", 304, 356, Kind::Alpha});
    // The three skies are given by full name, with no prefix added, and all check as opaque 800 by
    // 600.
    for (const char* sky : {"backgrounds/sky", "backgrounds/ch1", "backgrounds/ch2"})
        v.push_back({sky, 800, 600, Kind::Opaque});
    return v;
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// becomes an underscore. "cells/pot" becomes "cells_pot" and "sounds/pop3.ogg" becomes
// "sounds_pop3_ogg".
std::string caseName(const std::string& name) {
    std::string s;
    // The unsigned char cast stops bytes above 127 from reaching isalnum as negative values, which
    // it does not accept.
    for (char c : name) s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return s;
}

// Parameterised over ImageCase. Each instantiation below adds its own list under its own prefix.
class ImageFile : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageFile, DecodesAtItsSizeWithTheIntendedAlpha) {
    const ImageCase& c = GetParam();
    Png png = decodePng(kData / "images" / (c.name + ".png"));
    // The size and alpha checks mean nothing on a failed decode, so the case stops here.
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);

    // Tracks the minimum and maximum alpha, and the minimum and maximum of all three colour
    // channels pooled together, over every pixel.
    uint8_t minA = 255, maxA = 0;
    uint8_t minC = 255, maxC = 0;
    for (size_t i = 0; i < png.rgba.size(); i += 4) {
        minA = std::min(minA, png.rgba[i + 3]);
        maxA = std::max(maxA, png.rgba[i + 3]);
        minC = std::min({minC, png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]});
        maxC = std::max({maxC, png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]});
    }
    // The spread is taken across channels and pixels alike. An image whose every channel lies
    // between 100 and 130 has a spread of 30 and fails. The uint8_t values are promoted to int, so
    // the subtraction cannot wrap.
    EXPECT_GT(maxC - minC, 40) << "the picture is nearly flat";
    // Each Kind checks the colour type from the header and the alpha range that Kind promises.
    switch (c.kind) {
    case Kind::Alpha:
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(minA, 0) << "a sprite has transparent parts";
        EXPECT_EQ(maxA, 255) << "a sprite has solid parts";
        break;
    case Kind::Overlay:
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(minA, 0) << "an overlay leaves parts untouched";
        EXPECT_GT(maxA, 0);
        EXPECT_LT(maxA, 128) << "an overlay is faint light, not a solid picture";
        break;
    // An RGB image decodes with alpha 255 everywhere, so only the header is checked here.
    case Kind::Opaque:
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
        break;
    case Kind::Masked: {
        // Colour without alpha, and beside it the grey mask "_name.png" of the same size.
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
        fs::path colour = kData / "images" / (c.name + ".png");
        // The mask sits beside the colour file with an underscore in front of its name:
        // images/cells/pot.png pairs with images/cells/_pot.png.
        fs::path mask = colour.parent_path() / ("_" + colour.filename().string());
        Png m = decodePng(mask);
        ASSERT_TRUE(m.ok) << mask << ": " << m.error;
        EXPECT_EQ(m.colorType, PNG_COLOR_TYPE_GRAY);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.height);
        uint8_t lo = 255, hi = 0;
        // The grey mask decodes with its value in R, G and B, so byte 0 of each pixel is the mask
        // value.
        for (size_t i = 0; i < m.rgba.size(); i += 4) {
            lo = std::min(lo, m.rgba[i]);
            hi = std::max(hi, m.rgba[i]);
        }
        // Somewhere the mask must be fully black (0) and somewhere fully white (255).
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 255);
        break;
    }
    }
}

// Registers one test per listed image under the Content prefix, each named through caseName.
INSTANTIATE_TEST_SUITE_P(Content, ImageFile, ::testing::ValuesIn(imageCases()),
                         [](const auto& info) { return caseName(info.param.name); });

// Walks every PNG under images. That includes the underscore masks and any image no case lists, so
// a corrupt or wrongly named file fails here even without a case of its own.
TEST(ContentImages, EveryPngInTheDataFolderDecodes) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(kData / "images")) {
        if (e.path().extension() != ".png") continue;
        // The path relative to the data root, with forward slashes, for example
        // "images/cells/pot.png". Any upper-case letter anywhere in it fails the lower-case check.
        std::string rel = fs::relative(e.path(), kData).generic_string();
        std::string lower = rel;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(rel, lower) << "file names are lower case";
        Png png = decodePng(e.path());
        EXPECT_TRUE(png.ok) << rel << ": " << png.error;
        EXPECT_GT(png.width, 0u);
        ++count;
    }
    // Masks and unlisted files only raise the count. A count below the list's length therefore
    // means listed images are missing.
    EXPECT_GE(count, static_cast<int>(imageCases().size()));
}

// Decodes a whole Ogg Vorbis file; returns seconds of audio and the peak in 0..1.
struct OggStats {
    // False when the file can't be opened or a read fails partway through.
    bool ok = false;
    // rms is the root mean square of the samples scaled to -1..1, taken over all channels
    // together.
    double seconds = 0, peak = 0, rms = 0;
};

// Reads to the end of the stream in 8 KiB chunks. A single failed read discards the partial totals
// and returns ok false.
OggStats decodeOgg(const fs::path& path) {
    OggStats s;
    OggVorbis_File vf;
    // ov_fopen returns 0 on success. On failure nothing was opened, so there is nothing to clear.
    if (ov_fopen(path.c_str(), &vf) != 0) return s;
    // -1 asks for the current bitstream's info. Its rate and channel count are then used for the
    // whole file's length.
    vorbis_info* info = ov_info(&vf, -1);
    long rate = info->rate;
    int channels = info->channels;
    char buf[8192];
    int section = 0;
    double sumSq = 0;
    long long samples = 0;
    for (;;) {
        // The arguments ask for little-endian (0), 16-bit (2), signed (1) samples. n is the number
        // of bytes written: 0 at end of stream, negative on an error.
        long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (n < 0) {
            ov_clear(&vf);
            return s;
        }
        if (n == 0) break;
        // Interleaved channels count as separate samples here. The i + 1 < n bound skips a
        // trailing odd byte.
        for (long i = 0; i + 1 < n; i += 2) {
            // Rebuilds one little-endian 16-bit sample from its two bytes.
            int16_t v = static_cast<int16_t>(static_cast<uint8_t>(buf[i]) | (static_cast<uint8_t>(buf[i + 1]) << 8));
            double x = v / 32768.0;
            s.peak = std::max(s.peak, std::fabs(x));
            sumSq += x * x;
            ++samples;
        }
    }
    ov_clear(&vf);
    s.ok = true;
    // The sample count covers every channel. A stereo file at 44100 Hz with 88200 samples lasts
    // 88200 / 2 / 44100 = 1 second.
    s.seconds = static_cast<double>(samples) / channels / rate;
    // An empty stream gives rms 0 instead of dividing by zero.
    s.rms = samples ? std::sqrt(sumSq / samples) : 0;
    return s;
}

// name is the path from the data root, extension included. The length must lie between minSeconds
// and maxSeconds, both inclusive.
struct OggCase {
    const char* name; // under the data folder
    double minSeconds, maxSeconds;
};

void PrintTo(const OggCase& c, std::ostream* os) { *os << c.name; }

class OggFile : public ::testing::TestWithParam<OggCase> {};

TEST_P(OggFile, DecodesToAudibleSoundOfAPlausibleLength) {
    const OggCase& c = GetParam();
    OggStats s = decodeOgg(kData / c.name);
    ASSERT_TRUE(s.ok) << c.name;
    EXPECT_GE(s.seconds, c.minSeconds);
    EXPECT_LE(s.seconds, c.maxSeconds);
    EXPECT_GT(s.peak, 0.25) << "too quiet";
    // A sample of -32768 decodes to exactly 1.0 and fails, so a full-scale negative peak counts as
    // clipped. 32767 gives 0.99997 and passes.
    EXPECT_LT(s.peak, 1.0) << "clipped";
    // A single 0.5 sample in one second of mono 44100 Hz silence has rms 0.5 / 210, about 0.0024.
    // It passes the peak check but fails here.
    EXPECT_GT(s.rms, 0.01);
}

// Each case pairs a sound file with its allowed length in seconds. The music tracks allow 15 to
// 60.
INSTANTIATE_TEST_SUITE_P(Content, OggFile,
                         ::testing::Values(OggCase{"sounds/click.ogg", 0.01, 0.5},
                                           OggCase{"sounds/rotate.ogg", 0.05, 1.0},
                                           OggCase{"sounds/pathcomplete.ogg", 0.3, 3.0},
                                           OggCase{"sounds/coin.ogg", 0.1, 2.0},
                                           OggCase{"sounds/star.ogg", 0.1, 2.0},
                                           OggCase{"sounds/lightning.ogg", 0.3, 3.0},
                                           OggCase{"sounds/levelcomplete.ogg", 1.0, 5.0},
                                           OggCase{"sounds/error.ogg", 0.1, 1.0},
                                           OggCase{"sounds/whoosh.ogg", 0.2, 1.5},
                                           OggCase{"sounds/chime.ogg", 0.5, 4.0},
                                           OggCase{"sounds/hover.ogg", 0.05, 0.5},
                                           OggCase{"sounds/land.ogg", 0.05, 0.5},
                                           OggCase{"sounds/pop.ogg", 0.2, 2.0},
                                           OggCase{"sounds/clashlow.ogg", 0.2, 1.0},
                                           OggCase{"sounds/clashhigh.ogg", 0.2, 1.0},
                                           OggCase{"sounds/frenzyclick.ogg", 0.03, 0.3},
                                           OggCase{"sounds/frenzyclick_metercapped.ogg", 0.03, 0.3},
                                           OggCase{"sounds/energize.ogg", 0.2, 1.0},
                                           OggCase{"sounds/deenergize.ogg", 0.2, 1.0},
                                           OggCase{"sounds/comboconnect1.ogg", 0.2, 1.0},
                                           OggCase{"sounds/comboconnect2.ogg", 0.2, 1.0},
                                           OggCase{"sounds/comboconnect3.ogg", 0.2, 1.0},
                                           OggCase{"sounds/comboconnect4.ogg", 0.2, 1.0},
                                           OggCase{"sounds/comboconnect5.ogg", 0.2, 1.0},
                                           OggCase{"sounds/sparklefire.ogg", 0.2, 1.0},
                                           OggCase{"sounds/preview.ogg", 0.3, 2.0},
                                           OggCase{"sounds/tally.ogg", 0.3, 2.0},
                                           OggCase{"sounds/pop3.ogg", 0.3, 2.5},
                                           OggCase{"sounds/pop5.ogg", 0.3, 2.5},
                                           OggCase{"sounds/pop8.ogg", 0.3, 2.5},
                                           OggCase{"sounds/rewardglint.ogg", 0.1, 1.0},
                                           OggCase{"sounds/sparkletick.ogg", 0.02, 0.3},
                                           OggCase{"sounds/sparklecross.ogg", 0.2, 1.5},
                                           OggCase{"sounds/switch.ogg", 0.3, 1.5},
                                           OggCase{"sounds/switchfast.ogg", 0.05, 0.5},
                                           OggCase{"sounds/sirensong.ogg", 1.5, 3.0},
                                           OggCase{"sounds/spinnercountdown.ogg", 1.5, 2.5},
                                           OggCase{"sounds/acidspit.ogg", 0.2, 1.0},
                                           OggCase{"sounds/timerfreezebreak.ogg", 0.3, 1.5},
                                           OggCase{"sounds/sirenreward.ogg", 0.2, 1.5},
                                           OggCase{"sounds/spinnerreward.ogg", 0.2, 1.0},
                                           OggCase{"sounds/acidglobreward.ogg", 0.2, 1.0},
                                           OggCase{"sounds/starglobreward.ogg", 0.2, 1.5},
                                           OggCase{"sounds/krakengulp.ogg", 0.1, 1.0},
                                           OggCase{"sounds/krakenswirl.ogg", 0.3, 1.5},
                                           OggCase{"sounds/medusaabouttozap.ogg", 0.2, 1.5},
                                           OggCase{"sounds/medusazap.ogg", 0.2, 1.0},
                                           OggCase{"sounds/medusazapped.ogg", 0.2, 1.0},
                                           OggCase{"sounds/stonecrack.ogg", 0.05, 0.5},
                                           OggCase{"sounds/minotaurabouttocrush.ogg", 0.3, 1.5},
                                           OggCase{"sounds/minotaurcharge.ogg", 0.3, 1.5},
                                           OggCase{"sounds/minotaurcrushedme.ogg", 0.2, 1.0},
                                           OggCase{"sounds/pandoraopen.ogg", 0.3, 1.5},
                                           OggCase{"sounds/acideat.ogg", 0.3, 2.0},
                                           OggCase{"sounds/acidland.ogg", 0.2, 1.0},
                                           OggCase{"sounds/acidchomp.ogg", 0.1, 0.8},
                                           OggCase{"sounds/levelfail.ogg", 1.0, 3.0},
                                           OggCase{"sounds/gameover.ogg", 2.0, 5.0},
                                           OggCase{"sounds/growstar.ogg", 0.8, 2.5},
                                           OggCase{"sounds/levelintro.ogg", 1.2, 4.0},
                                           OggCase{"sounds/pathexplode13plus.ogg", 0.8, 3.0},
                                           OggCase{"music/title.ogg", 15, 60},
                                           OggCase{"music/play.ogg", 15, 60},
                                           OggCase{"music/map.ogg", 15, 60}),
                         [](const auto& info) { return caseName(info.param.name); });

// The chapters' buildings: every tier's piece in each finish, the ground,
// the builders' scaffold and dust, the lamps and the two statues; a stone
// set down, the chisel and the work song.
std::vector<ImageCase> buildingImageCases() {
    // The fixed pieces come first. The dust uses the Overlay checks, so its alpha must stay below
    // 128.
    std::vector<ImageCase> v = {
        {"building/ch1_ground", 440, 90, Kind::Alpha}, {"building/ch2_ground", 440, 90, Kind::Alpha},
        {"building/scaffold", 220, 160, Kind::Alpha},  {"building/dust", 240, 80, Kind::Overlay},
        {"building/lantern", 48, 48, Kind::Alpha},   {"building/statue_0", 80, 120, Kind::Alpha},
        {"building/statue_1", 80, 120, Kind::Alpha},
    };
    // A tier piece together with the size shared by all three of its metal finishes.
    struct Piece {
        const char* name;
        unsigned width, height;
    };
    // Six pieces times three metals give 18 images, such as building/ch2_gate_silver at 180 by
    // 200. With the seven above, that is 25 building images.
    for (const Piece& piece : {Piece{"ch1_base", 200, 140}, Piece{"ch1_shaft", 170, 150}, Piece{"ch1_top", 220, 150},
                               Piece{"ch2_walls", 440, 200}, Piece{"ch2_gate", 180, 200}, Piece{"ch2_roof", 360, 130}})
        for (const char* metal : {"copper", "silver", "gold"})
            v.push_back({std::string("building/") + piece.name + "_" + metal, piece.width, piece.height, Kind::Alpha});
    return v;
}

// A second instantiation of the same ImageFile test. The Building prefix keeps its test names
// apart from the Content ones.
INSTANTIATE_TEST_SUITE_P(Building, ImageFile, ::testing::ValuesIn(buildingImageCases()),
                         [](const auto& info) { return caseName(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Building, OggFile,
                         ::testing::Values(OggCase{"sounds/stonethud.ogg", 0.3, 1.0},
                                           OggCase{"sounds/chisel.ogg", 0.3, 1.0},
                                           OggCase{"music/building.ogg", 15, 60}),
                         [](const auto& info) { return caseName(info.param.name); });

TEST(ContentMusic, ModuleIsAFourChannelModThatPlays) {
    std::vector<uint8_t> bytes = readFile(kData / "music/bonus.mod");
    // The file must be longer than the 1084-byte header plus 1024 bytes, so the signature read
    // below stays in range.
    ASSERT_GT(bytes.size(), 1084u + 1024u);
    // Bytes 1080 to 1083 of a ProTracker module hold its format tag, and "M.K." marks the
    // four-channel form.
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    // libopenmpt parses the bytes. The checks then ask the loaded module for its channel count and
    // playing time.
    openmpt::module mod(bytes);
    EXPECT_EQ(mod.get_num_channels(), 4);
    EXPECT_GT(mod.get_duration_seconds(), 15.0);
    EXPECT_LT(mod.get_duration_seconds(), 60.0);
    std::vector<float> left(44100), right(44100);
    // Renders one second at 44100 Hz into separate left and right float buffers. Getting fewer
    // frames than asked means playback ended within that second.
    size_t frames = mod.read(44100, left.size(), left.data(), right.data());
    ASSERT_EQ(frames, left.size());
    float peak = 0;
    // Takes the peak magnitude over both channels of that first second.
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    EXPECT_GT(peak, 0.05f);
}

TEST(ContentMusic, Mp3StartsWithATagOrAFrame) {
    std::vector<uint8_t> bytes = readFile(kData / "music/journal.mp3");
    // The size check guarantees the ten header bytes read below exist.
    ASSERT_GT(bytes.size(), 10000u);
    size_t at = 0;
    if (bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') { // skip an ID3v2 tag
        // An ID3v2 header is 10 bytes, and bytes 6 to 9 hold the tag size at 7 bits each. Bytes 00
        // 00 02 01 give 2·128 + 1 = 257, so the first frame is expected at offset 267.
        at = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
        // Keeps the four bytes at the frame start inside the file.
        ASSERT_LT(at + 4, bytes.size());
    }
    EXPECT_EQ(bytes[at], 0xFF);
    // Frame sync is 0xFF followed by a byte whose top three bits are set.
    EXPECT_EQ(bytes[at + 1] & 0xE0, 0xE0) << "frame sync";
    // Bits 2 and 1 of the second header byte give the layer, and the value 1 means Layer III.
    EXPECT_EQ((bytes[at + 1] >> 1) & 3, 1) << "layer III";
}

TEST(ContentMusic, WavIsPcm16WithAudibleData) {
    std::vector<uint8_t> b = readFile(kData / "music/victory.wav");
    // Requires the 44-byte header plus at least 22050 bytes of sample data.
    ASSERT_GT(b.size(), 44u + 22050u);
    // Little-endian readers at byte offset o. u32 is built from two u16 reads.
    auto u16 = [&](size_t o) { return static_cast<unsigned>(b[o] | b[o + 1] << 8); };
    auto u32 = [&](size_t o) { return u16(o) | u16(o + 2) << 16; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    // These offsets assume the plain 44-byte layout: format tag at 20, bits per sample at 34,
    // "data" at 36 and its size at 40. A file with any extra chunk between fmt and data fails
    // these checks.
    EXPECT_EQ(u16(20), 1u) << "PCM";
    EXPECT_EQ(u16(34), 16u) << "bits";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    // The data chunk must run exactly to the end of the file.
    EXPECT_EQ(u32(40), b.size() - 44);
    int peak = 0;
    // Each two-byte sample is read as signed. 0x8000 becomes -32768 and counts as 32768.
    for (size_t o = 44; o + 1 < b.size(); o += 2) peak = std::max(peak, std::abs(static_cast<int16_t>(u16(o))));
    // 8000 is about a quarter of the 32768 full scale.
    EXPECT_GT(peak, 8000);
}

// Bitmap fonts from fontgen: the description names its image, which is there
// and wide enough for its glyphs.
class FontFile : public ::testing::TestWithParam<const char*> {};

// The parameter is the font's path in the data folder, without extension.
TEST_P(FontFile, DescriptionNamesItsImageAndItsGlyphs) {
    // One name serves the XML, the PNG and the image attribute. "fonts/ui" means fonts/ui.xml,
    // fonts/ui.png and image="fonts/ui.png".
    const std::string name = GetParam();
    std::vector<uint8_t> bytes = readFile(kData / (name + ".xml"));
    const std::string xml(bytes.begin(), bytes.end());
    ASSERT_FALSE(xml.empty());
    // The attribute must name the PNG by its path from the data root, in double quotes, exactly as
    // written. Any other spelling, spacing or path fails.
    EXPECT_NE(xml.find("image=\"" + name + ".png\""), std::string::npos);
    size_t glyphs = 0;
    // Counts every occurrence of "<glyph" by searching again one past each hit.
    for (size_t at = xml.find("<glyph"); at != std::string::npos; at = xml.find("<glyph", at + 1)) ++glyphs;
    // 94 is the number of printable ASCII characters from '!' (33) to '~' (126).
    EXPECT_GE(glyphs, 94u) << "printable ASCII at least";
    Png png = decodePng(kData / (name + ".png"));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_GE(png.width, 64u);
}

// "res/fonts/debug" becomes the test name res_fonts_debug.
INSTANTIATE_TEST_SUITE_P(Content, FontFile,
                         ::testing::Values("fonts/title", "fonts/ui", "fonts/small", "fonts/number",
                                           "res/fonts/debug"),
                         [](const auto& info) { return caseName(info.param); });

TEST(ContentAnimations, RuneClipHasItsVideoSequencesAndAlphaImages) {
    const fs::path dir = kData / "anims" / "rune";
    std::vector<uint8_t> bytes = readFile(dir / "rune.xml");
    const std::string xml(bytes.begin(), bytes.end());
    // This is a plain substring match, so the attribute must appear exactly as written here.
    EXPECT_NE(xml.find("fileName=\"anims/rune/rune.theora\""), std::string::npos);
    EXPECT_NE(xml.find("name=\"spin\""), std::string::npos);
    EXPECT_NE(xml.find("name=\"flare\""), std::string::npos);
    // fs::file_size throws if the file is missing, and gtest reports that as a failure of this
    // test.
    EXPECT_GT(fs::file_size(dir / "rune.theora"), 1000u);
    // Frames 0 to 11 must each be a grey mask 64 pixels wide. Together with the check after the
    // loop, the clip has exactly twelve.
    for (int i = 0; i < 12; ++i) {
        Png alpha = decodePng(dir / ("_alpha." + std::to_string(i) + ".png"));
        ASSERT_TRUE(alpha.ok) << i << ": " << alpha.error;
        EXPECT_EQ(alpha.colorType, PNG_COLOR_TYPE_GRAY);
        EXPECT_EQ(alpha.width, 64u);
    }
    EXPECT_FALSE(fs::exists(dir / "_alpha.12.png"));
}

TEST(ContentAnimations, CoinFlipClipsTurnTwelveFramesInEachMetal) {
    for (const char* metal : {"copper", "silver", "gold"}) {
        const std::string clip = std::string(metal) + "coinflip";
        const fs::path dir = kData / "anims" / clip;
        std::vector<uint8_t> bytes = readFile(dir / (clip + ".xml"));
        const std::string xml(bytes.begin(), bytes.end());
        EXPECT_NE(xml.find("fileName=\"anims/" + clip + "/" + clip + ".theora\""), std::string::npos) << clip;
        EXPECT_NE(xml.find("name=\"flip\""), std::string::npos) << clip;
        // Face on at frames 3 and 9, edge on at 0 and 6: the widest and the
        // narrowest coin.
        auto coverage = [&](int frame) {
            // A mask that fails to decode has no pixels and so counts as 0 coverage.
            Png alpha = decodePng(dir / ("_alpha." + std::to_string(frame) + ".png"));
            size_t covered = 0;
            // Counts the pixels whose mask value is above half grey.
            for (size_t i = 0; i < alpha.rgba.size(); i += 4)
                covered += alpha.rgba[i] > 128 ? 1 : 0;  // the grey mask
            return covered;
        };
        // Only neighbouring frames are compared. Frames 3 and 9 must each cover more than the
        // frame before them, and frame 0 less than frame 1. Frame 6 is not sampled.
        EXPECT_GT(coverage(3), coverage(2)) << clip;
        EXPECT_GT(coverage(9), coverage(8)) << clip;
        EXPECT_LT(coverage(0), coverage(1)) << clip;
        // The clip has frames 0 to 11 and no thirteenth.
        EXPECT_FALSE(fs::exists(dir / "_alpha.12.png")) << clip;
    }
}

// Each listed file must exist and be larger than 100 bytes. fs::file_size throws on a missing
// file, which ends the loop, so names after the first missing one go unchecked in that run.
TEST(ContentDataFiles, ThemeEffectPathAndSplatFilesAreThere) {
    for (const char* name : {"themes/starter.xml", "effects/aether.xml", "paths/coinarc.xml", "splats/starter.xml",
                             "config/datasets.xml", "config/themes/base.xml", "config/data/base.xml",
                             "config/data/paths.xml", "config/data/board.xml", "config/data/meter.xml",
                             "config/data/cells.xml", "config/data/rewards.xml", "config/data/hud.xml",
                             "config/data/shell.xml", "config/data/game.xml",
                             "config/screens/test/kitchensink.xml", "config/screens/test/kitchensink_panel.xml",
                             "config/screens/test/kitchensink_keys.xml", "effects/glimmer.xml",
                             "effects/cellpop.xml", "effects/clashsparks.xml", "effects/endpointburst.xml",
                             "effects/sparkletrail.xml", "effects/bonusburst.xml",
                             "effects/acidspray.xml", "effects/icedebris.xml",
                             "effects/krakenchomp.xml", "effects/medusabeam.xml",
                             "config/screens/highscores.xml", "config/screens/users/select.xml",
                             "config/screens/menus/options.xml", "config/screens/users/entry.xml",
                             "config/screens/users/delete.xml",
                             "config/screens/menus/loading.xml", "config/screens/menus/mainmenu.xml",
                             "config/screens/menus/quitconfirm.xml", "config/screens/menus/windowoverlay.xml",
                             "config/screens/menus/storycredits.xml",
                             "config/screens/menus/asknewgame.xml",
                             "config/screens/menus/ingamemenu.xml", "config/screens/menus/ingamequit.xml",
                             "config/screens/menus/endgame.xml", "config/screens/menus/gameover.xml",
                             "config/screens/menus/gameovernohs.xml", "effects/growstar.xml",
                             "config/screens/levellayouts/5x4level.xml", "config/screens/skybg.xml",
                             "config/screens/chapters/ch1bg.xml", "config/screens/chapters/ch2bg.xml",
                             "config/screens/chapters/ch1intro.xml", "config/screens/chapters/ch1outro.xml",
                             "config/screens/chapters/ch2intro.xml", "config/screens/chapters/ch2outro.xml",
                             "config/screens/journal/ch1intro1.xml", "config/screens/journal/ch1intro2.xml",
                             "config/screens/journal/ch1outro.xml", "config/screens/journal/ch2outro.xml",
                             "config/screens/askcontinue.xml", "config/screens/askcontinuenohs.xml",
                             "config/screens/heromodeunlocked.xml"})
        EXPECT_GT(fs::file_size(kData / name), 100u) << name;
}

// The coin scale's screen, effects and tooltip files, checked the same way: each must exist and be
// larger than 100 bytes.
TEST(ContentDataFiles, TheCoinScaleFilesAreThere) {
    for (const char* name : {"config/screens/hud/coinscale.xml", "effects/acidfx.xml", "effects/acidthrow.xml",
                             "config/screens/tooltips/coinscaletooltip.xml"})
        EXPECT_GT(fs::file_size(kData / name), 100u) << name;
}

} // namespace
