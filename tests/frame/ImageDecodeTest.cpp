// Decoding pictures without OpenGL: headers that claim more pixels than their bytes can hold.
#include "FrameTestUtil.h"
#include "frame/sdlgl.h"

static SDL_Surface* Decode(const Bytes& bytes)
{
    return decodeImage(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

TEST(ImageDecode, RealPicturesDecode)
{
    const std::vector<Rgba> pixels(16 * 8, Rgba{10, 20, 30, 255});
    for (bool rle : {false, true}) {
        SDL_Surface* surface = Decode(MakeTga(16, 8, pixels, 32, true, rle));
        ASSERT_NE(surface, nullptr) << "rle " << rle;
        EXPECT_EQ(surface->w, 16);
        EXPECT_EQ(surface->h, 8);
        SDL_FreeSurface(surface);
    }
}

TEST(ImageDecode, HeadersClaimingMoreThanTheBytesHoldAreRefused)
{
    // A run-length picture of 12298 x 4337 pixels in 31 bytes, and a raw one missing its last pixel.
    Bytes lying = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a, 0x30, 0xf1, 0x10, 32, 0x20};
    lying.resize(31, 0xff);
    Bytes shortRaw = MakeTga(16, 8, std::vector<Rgba>(16 * 8, Rgba{1, 2, 3, 255}), 32, true, false);
    shortRaw.resize(shortRaw.size() - 4);
    for (const Bytes& bytes : {lying, shortRaw}) {
        SDL_Surface* surface = Decode(bytes);
        EXPECT_EQ(surface, nullptr);
        SDL_FreeSurface(surface);
    }
}

TEST(ImageDecode, PictureWithoutPixelsScalesToNothing)
{
    // A TGA header of width 0: nothing to sample from at any requested size.
    const Bytes empty = MakeTga(0, 4, {}, 32, true, false);
    SDL_Surface* surface = Decode(empty);
    if (!surface)
        GTEST_SKIP() << "SDL_image refuses a picture of width 0 itself";
    EXPECT_EQ(scaleSurface(surface, 2, 2), nullptr);
}
