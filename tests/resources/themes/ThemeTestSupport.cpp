/*
 * Test fixture helpers that point the engine at a temporary folder and write small PNG, font,
 * animation, particle, WAV and theme files into it. Callers then load a theme from those files.
 * Each writer goes through `dir`, so every name is relative to that folder. `loadTheme` writes its
 * XML under one default name, so each call without a name overwrites the previous theme file.
 */
#include "tests/resources/themes/ThemeTestSupport.h"

#include "dxdriver/ImageFiles.h"
#include "engine/StringUtil.h"

#include <cstdint>

namespace themetest {

ThemeFilesTest::ThemeFilesTest()
{
    // Every relative path the engine opens from here on resolves inside the test folder.
    engine().setBaseDirectory(dir.path());
    engine().setFilesOnly(true);
}

void ThemeFilesTest::png(const std::string& name, int width, int height, uint32_t argb)
{
    // Writing an empty file first creates any subfolders in the name, so saving the PNG cannot
    // fail on a missing folder.
    dir.write(name, ""); // makes the folders
    RefPtr<engine::Surface> surface = testsupport::solidSurface(width, height, argb);
    dxdriver::saveSurfacePng(surface.get(), dir.file(name));
}

void ThemeFilesTest::font(const std::string& name, int height)
{
    const std::string image = name + ".png";
    png(image, 32, 32, 0xFFFFFFFF);
    // The single glyph is character 65 with a, b and c spacing of 0, 5 and 1.
    dir.write(name, formatString("<font face=\"t\" image=\"%s\" height=\"%d\" spaceWidth=\"4\">"
                                 "<glyph char=\"65\" a=\"0\" b=\"5\" c=\"1\"/></font>",
                                 image.c_str(), height));
}

void ThemeFilesTest::animations(const std::string& name, const std::vector<std::string>& sequences)
{
    std::string xml = "<animations>";
    for (const std::string& sequence : sequences)
        xml += "<animation name=\"" + sequence + "\" startFrame=\"0\" endFrame=\"0\" frameRate=\"10\"/>";
    dir.write(name, xml + "</animations>");
}

void ThemeFilesTest::particles(const std::string& name, float emitRate, const std::string& imageRoot)
{
    // The stream's resource path is the root, and the only image written for it is `<root>0.png`.
    png(imageRoot + "0.png", 4, 4, 0xFFFFFFFF);
    dir.write(name, formatString("<particleSystem><particleStream emitRate=\"%g\">"
                                 "<resource path=\"%s\"/></particleStream></particleSystem>",
                                 emitRate, imageRoot.c_str()));
}

void ThemeFilesTest::wav(const std::string& name)
{
    const uint32_t rate = 22050;
    // 22050 / 10 gives 2205 samples, which is 100 ms at this rate; at 2 bytes each, `dataBytes` is
    // 4410.
    const uint32_t samples = rate / 10;
    const uint32_t dataBytes = samples * 2;
    std::string bytes;
    // Both lambdas append their value little-endian, low byte first, as the RIFF format requires.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<char>(v));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // sample data.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    // The format tag is 1 (PCM), with 1 channel; byte rate is rate × 2 and block alignment is 2,
    // matching 16-bit mono.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i % 50) * 300));
    dir.write(name, bytes);
}

RefPtr<Theme> ThemeFilesTest::loadTheme(const std::string& xml, const std::string& name)
{
    dir.write(name, xml);
    RefPtr<Theme> theme = new Theme;
    theme->load(name);
    return theme;
}

} // namespace themetest
