// Fuzzes the image path from a pack member to texture pixels: the file-window stream, SDL_image's decoders
// and the CPU scaling at every size the game asks for (box filter and nearest sampling); no GL upload.
#include <cstdio>
#include "FuzzFiles.h"
#include "frame/PackManager.h"
#include "frame/rwops.h"
#include "frame/sdlgl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchDirectory();
    WriteSingleMemberPack("fuzz.pak", "picture.tga", data, size);
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("fuzz.pak");
    static const int sizes[][2] = {{0, 0}, {256, 256}, {128, 128}, {64, 64}, {3, 5}};
    for (const auto& s : sizes) {
        FILE* fp = pack->GetFPByName("picture.tga", true);
        SDL_RWops* stream = rwFromSizedFP(fp, pack->GetSizeByName("picture.tga"), false);
        if (!stream)
            break;
        SDL_Surface* surface = decodeImage(stream);
        // Own-size and halving only make sense for a picture this small; others would only be slow.
        if (surface && surface->w <= 2048 && surface->h <= 2048) {
            const int w = s[0] == 0 ? 0 : (s[0] == 256 ? surface->w / 2 : s[0]);
            const int h = s[1] == 0 ? 0 : (s[1] == 256 ? surface->h / 2 : s[1]);
            surface = scaleSurface(surface, w, h);
        }
        SDL_FreeSurface(surface);
    }
    pack->ClosePackFile();
    return 0;
}
