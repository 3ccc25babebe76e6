// Fuzzes the image path from a pack member to texture pixels: the file-window stream, the header guard,
// SDL_image's decoders and the CPU scaling the game asks for (box filter and nearest sampling); no GL upload.
#include <cstdio>
#include "FuzzFiles.h"
#include "frame/PackManager.h"
#include "frame/rwops.h"
#include "frame/sdlgl.h"

// The scalers' roads (halving, reduction, enlargement, palette conversion) do not depend on the picture's
// size, so larger pictures would only make every run slower.
static const int kLargestScaled = 256;

static SDL_Surface* DecodeMember()
{
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("fuzz.pak");
    FILE* fp = pack->GetFPByName("picture.tga", true);
    SDL_RWops* stream = rwFromSizedFP(fp, pack->GetSizeByName("picture.tga"), false);
    SDL_Surface* picture = stream ? decodeImage(stream) : nullptr;
    pack->ClosePackFile();
    return picture;
}

static void ScaleCopies(SDL_Surface* picture)
{
    const int sizes[][2] = {{picture->w / 2, picture->h / 2}, {3, 5}, {picture->w + 1, 2}};
    for (const auto& s : sizes) {
        // scaleSurface takes its surface over, so each size gets a copy of its own.
        SDL_Surface* copy = SDL_ConvertSurface(picture, picture->format, SDL_SWSURFACE);
        SDL_FreeSurface(scaleSurface(copy, s[0], s[1]));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchDirectory();
    WriteSingleMemberPack("fuzz.pak", "picture.tga", data, size);
    SDL_Surface* picture = DecodeMember();
    if (!picture)
        return 0;
    // A PCX header can give a negative size; such a picture only meets the scaler's own refusal.
    const bool hasPixels = picture->w >= 1 && picture->h >= 1;
    if (!hasPixels)
        picture = scaleSurface(picture, 3, 5);
    else if (picture->w <= kLargestScaled && picture->h <= kLargestScaled)
        ScaleCopies(picture);
    SDL_FreeSurface(picture);
    return 0;
}
