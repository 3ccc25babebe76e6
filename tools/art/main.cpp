// pelmo_art: draws every picture of the game from data/art into TGA files, or onto one contact sheet.
#include "Pictures.h"
#include "Sources.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Command line front end that draws the pictures listed in pictures.txt. main loads the sources
// and the list first, then either writes each picture to its own file or lays them all out on one
// sheet. Both ways go through Draw, which refuses a picture whose size differs from its list
// entry. The exit code is 2 for wrong usage, 1 for any reported failure and 0 when all went well.
struct Entry {
    std::string pack, member;
    int width = 0, height = 0;
};

// pictures.txt: "PACK MEMBER WIDTH HEIGHT" per line, the list the build packs and this tool draws.
static bool ReadManifest(const std::string& dir, std::vector<Entry>& out)
{
    const std::string path = dir + "/pictures.txt";
    return ReadLines(path, [&](const std::string& line, int number) {
        if (line.empty() || line[0] == '#')
            return true;
        std::istringstream words(line);
        Entry e;
        // The size check is part of the same test, so a width or height of 0 is reported like a
        // missing word.
        if (!(words >> e.pack >> e.member >> e.width >> e.height) || e.width < 1 || e.height < 1) {
            std::fprintf(stderr, "%s:%d: expected: PACK MEMBER WIDTH HEIGHT\n", path.c_str(), number);
            return false;
        }
        out.push_back(e);
        return true;
    });
}

static bool Draw(const Sources& src, const Entry& e, Image& out)
{
    const Maker make = FindMaker(e.member);
    if (!make) {
        std::fprintf(stderr, "pelmo_art: no drawing code for %s\n", e.member.c_str());
        return false;
    }
    // out is replaced before the size is compared, so after a false return it may hold the picture
    // of the wrong size.
    out = make(src);
    if (out.Width() != e.width || out.Height() != e.height) {
        std::fprintf(stderr, "pelmo_art: %s came out %dx%d, pictures.txt says %dx%d\n", e.member.c_str(),
                     out.Width(), out.Height(), e.width, e.height);
        return false;
    }
    return true;
}

// Stops at the first picture that fails; the files written before it stay in the output directory.
static int Build(const Sources& src, const std::vector<Entry>& entries, const std::string& outDir)
{
    for (const Entry& e : entries) {
        Image img;
        if (!Draw(src, e, img))
            return 1;
        const std::string path = outDir + "/" + e.member;
        if (!img.WriteTga(path)) {
            std::fprintf(stderr, "pelmo_art: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// Every picture at most 256 pixels on a side, on a checkerboard that shows its transparency, with its
// member name below it.
static int Sheet(const Sources& src, const std::vector<Entry>& entries, const std::string& outPath)
{
    const int box = 256, gap = 16, label = 20, columns = 6;
    // Rounds up to whole rows: 13 entries give (13 + 5) / 6 = 3.
    const int rows = static_cast<int>((entries.size() + columns - 1) / columns);
    Image sheet(columns * (box + gap) + gap, rows * (box + gap + label) + gap);
    sheet.FillRect(0, 0, sheet.Width(), sheet.Height(), Rgba{40, 40, 48, 255});
    TextStyle style;
    // One colour for top and bottom makes the fill flat; outline and shadow keep their clear
    // defaults, so the labels have neither.
    style.top = style.bottom = Rgba{235, 235, 235, 255};
    for (size_t i = 0; i < entries.size(); ++i) {
        Image img;
        if (!Draw(src, entries[i], img))
            return 1;
        // Halving both sides keeps the proportions: 1024x512 becomes 512x256 and then 256x128.
        while (img.Width() > box || img.Height() > box)
            img = img.Halved();
        // Entry 7 falls in column 1 of row 1, at x = 16 + 272 = 288 and y = 16 + 292 = 308.
        const int x = gap + static_cast<int>(i % columns) * (box + gap);
        const int y = gap + static_cast<int>(i / columns) * (box + gap + label);
        // The board covers just the picture's own area, in squares of 8 pixels, and has to be
        // there before Blit blends the picture over it.
        for (int j = 0; j < img.Height(); ++j)
            for (int k = 0; k < img.Width(); ++k)
                sheet.Set(x + k, y + j,
                          ((j / 8 + k / 8) & 1) ? Rgba{150, 150, 160, 255} : Rgba{110, 110, 120, 255});
        sheet.Blit(img, x, y);
        std::string name = entries[i].member;
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The label sits below the full box, so the names in a row line up whatever the pictures'
        // heights. DrawText exits on a character without a glyph, so the font needs the capitals,
        // digits and signs that member names use.
        src.DrawText(sheet, x, y + box + 4, name, style);
    }
    if (!sheet.WriteTga(outPath)) {
        std::fprintf(stderr, "pelmo_art: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv)
{
    // Any other argument count leaves mode empty and leads to the usage text, so argv[2] and
    // argv[3] are read only when they exist.
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "build" && mode != "sheet") {
        std::fprintf(stderr, "usage: pelmo_art build SOURCE_DIR OUTPUT_DIR\n"
                             "       pelmo_art sheet SOURCE_DIR SHEET.tga\n");
        return 2;
    }
    Sources src;
    std::vector<Entry> entries;
    if (!src.Load(argv[2]) || !ReadManifest(argv[2], entries))
        return 1;
    return mode == "build" ? Build(src, entries, argv[3]) : Sheet(src, entries, argv[3]);
}
