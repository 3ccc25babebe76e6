// Benchmarks of the frame's resources: pack lookups and member reads, texture loading, the picture header
// guard, music decoding.
//
// Run from the build directory (where Data/ is) under Xvfb, since the texture loader needs a GL context:
//     SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24 -noreset' ./bench/frame/bench_frame
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "BenchSupport.h"
#include "SDL.h"
#include "SDL_mixer.h"
#include "frame/PackManager.h"
#include "frame/imageguard.h"
#include "frame/rwops.h"
#include "frame/sdlgl.h"
#include "support/Pictures.h"

namespace {

const char* const PICTURE_PACKS[] = {"Data/Data1.pak", "Data/Data2.pak", "Data/Data3.pak",
                                     "Data/Data4.pak", "Data/Data5.pak", "Data/Data6.pak"};
const char* const MUSIC_PACK = "Data/Music.pak";
const char* const LEVEL_PACK = "Data/Levels.pak";
const char* const OTHER_PACKS[] = {"Data/Sound.pak", MUSIC_PACK, LEVEL_PACK};

struct Member {
    std::string pack;
    std::string name;
    int size = -1; // -1 when no member was found
};

bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Member names of a pack, bounded by the 31 characters a name may have.
std::vector<std::string> MemberNames(PackManager& pack)
{
    std::vector<std::string> names;
    for (int i = 0; i < pack.GetFileAmount(); ++i) {
        const char* raw = pack.GetNameByIndex(i);
        names.emplace_back(raw, strnlen(raw, 32));
    }
    return names;
}

// Reads a member of the open pack through the file-window stream; the caller frees the chunk.
Mix_Chunk* DecodeMusic(PackManager& pack, const char* name)
{
    FILE* fp = pack.GetFPByName(name, true);
    const int size = pack.GetSizeByName(name);
    if (!fp || size < 0)
        return nullptr;
    return Mix_LoadWAV_RW(rwFromSizedFP(fp, size, false), 1);
}

SDL_Surface* DecodePicture(PackManager& pack, const char* name)
{
    FILE* fp = pack.GetFPByName(name, true);
    const int size = pack.GetSizeByName(name);
    if (!fp || size < 0)
        return nullptr;
    return decodeImage(rwFromSizedFP(fp, size, false));
}

bool OpenVideo()
{
    static bool bOpen = false;
    if (!bOpen) {
        bOpen = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_SetVideoMode(64, 64, 0, SDL_OPENGL) != nullptr;
    }
    return bOpen;
}

bool OpenAudio()
{
    static bool bOpen = false;
    if (!bOpen) {
        bOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048) == 0;
    }
    return bOpen;
}

// The first 512 x 512 picture of the default packs, decoded once; owned here for the whole run.
SDL_Surface* Picture512(std::string& nameOut)
{
    static SDL_Surface* picture = nullptr;
    static std::string name;
    static bool bSearched = false;
    if (!bSearched) {
        bSearched = true;
        PackManager& pack = PackManager::I;
        for (const char* path : PICTURE_PACKS) {
            if (picture || !pack.OpenPackFile(path))
                continue;
            for (const std::string& member : MemberNames(pack)) {
                SDL_Surface* s = DecodePicture(pack, member.c_str());
                if (s && s->w == 512 && s->h == 512 && !picture) {
                    picture = s;
                    name = std::string(path) + ":" + member;
                } else if (s) {
                    SDL_FreeSurface(s);
                }
            }
            pack.ClosePackFile();
        }
    }
    nameOut = name;
    return picture;
}

// The music member with the most decoded samples.
Member LongestMusic()
{
    static Member longest;
    static bool bSearched = false;
    if (!bSearched && OpenAudio()) {
        bSearched = true;
        PackManager& pack = PackManager::I;
        Uint32 bestLength = 0;
        if (pack.OpenPackFile(MUSIC_PACK)) {
            for (const std::string& member : MemberNames(pack)) {
                Mix_Chunk* chunk = DecodeMusic(pack, member.c_str());
                if (chunk && chunk->alen > bestLength) {
                    bestLength = chunk->alen;
                    longest = {MUSIC_PACK, member, pack.GetSizeByName(member.c_str())};
                }
                if (chunk)
                    Mix_FreeChunk(chunk);
            }
        }
        pack.ClosePackFile();
    }
    return longest;
}

// The largest member of a pack whose name ends in tail.
Member LargestMember(const char* path, const char* tail)
{
    Member largest;
    PackManager& pack = PackManager::I;
    if (pack.OpenPackFile(path)) {
        for (const std::string& member : MemberNames(pack)) {
            const int size = pack.GetSizeByName(member.c_str());
            if (EndsWith(member, tail) && size > largest.size)
                largest = {path, member, size};
        }
    }
    pack.ClosePackFile();
    return largest;
}

// The largest picture of the picture packs.
Member LargestPicture()
{
    Member picture;
    for (const char* path : PICTURE_PACKS) {
        const Member m = LargestMember(path, ".tga");
        if (m.size > picture.size)
            picture = m;
    }
    return picture;
}

// Opens the pack of the largest picture; without one the benchmark is skipped and the answer is false.
bool OpenLargestPicture(benchmark::State& state, Member& picture)
{
    picture = LargestPicture();
    if (picture.size >= 0 && PackManager::I.OpenPackFile(picture.pack.c_str()))
        return true;
    state.SkipWithError("no picture in Data/Data1.pak to Data6.pak");
    return false;
}

// The default pack with the most members, for the lookups; null when none opens.
const char* FullestPack()
{
    static const char* fullest = nullptr;
    static bool bSearched = false;
    if (!bSearched) {
        bSearched = true;
        std::vector<const char*> paths(std::begin(PICTURE_PACKS), std::end(PICTURE_PACKS));
        paths.insert(paths.end(), std::begin(OTHER_PACKS), std::end(OTHER_PACKS));
        int most = 0;
        PackManager& pack = PackManager::I;
        for (const char* path : paths) {
            if (pack.OpenPackFile(path) && pack.GetFileAmount() > most) {
                most = pack.GetFileAmount();
                fullest = path;
            }
            pack.ClosePackFile();
        }
    }
    return fullest;
}

// Opens the fullest pack, or marks the benchmark skipped.
bool OpenFullestPack(benchmark::State& state)
{
    const char* path = FullestPack();
    if (!path || !PackManager::I.OpenPackFile(path)) {
        state.SkipWithError("no default pack opens");
        return false;
    }
    state.SetLabel(path);
    return true;
}

// Opening reads and checks the whole directory.
void PackOpenClose(benchmark::State& state)
{
    PackManager& pack = PackManager::I;
    if (!OpenFullestPack(state))
        return;
    pack.ClosePackFile();
    const char* path = FullestPack();
    for (auto _ : state) {
        pack.OpenPackFile(path);
        pack.ClosePackFile();
    }
}
BENCHMARK(PackOpenClose);

// Every member of the pack in turn looked up by name, as each loader does before each read: its file,
// positioned at the member, and its size.
void PackLookupByName(benchmark::State& state)
{
    PackManager& pack = PackManager::I;
    if (!OpenFullestPack(state))
        return;
    const std::vector<std::string> names = MemberNames(pack);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pack.GetFPByName(names[i].c_str(), true));
        benchmark::DoNotOptimize(pack.GetSizeByName(names[i].c_str()));
        i = (i + 1) % names.size();
    }
    state.counters["members"] = static_cast<double>(names.size());
    pack.ClosePackFile();
}
BENCHMARK(PackLookupByName);

// A name that is not there walks the whole directory (GetSizeByName: GetIndexByName would print a line).
void PackLookupAbsent(benchmark::State& state)
{
    PackManager& pack = PackManager::I;
    if (!OpenFullestPack(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(pack.GetSizeByName("NoSuchMember.tga"));
    pack.ClosePackFile();
}
BENCHMARK(PackLookupAbsent);

// A level file read into the manager's buffer, the way WorldMap::LoadMap takes it.
void PackReadLevel(benchmark::State& state)
{
    const Member level = LargestMember(LEVEL_PACK, ".qlv");
    PackManager& pack = PackManager::I;
    if (level.size < 0 || !pack.OpenPackFile(LEVEL_PACK)) {
        state.SkipWithError("no level in Data/Levels.pak");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(pack.GetDataByName(level.name.c_str()));
    state.SetBytesProcessed(state.iterations() * level.size);
    state.SetLabel(level.name);
    pack.ClosePackFile();
}
BENCHMARK(PackReadLevel);

// The largest picture read whole through the file-window stream, as the decoders read it.
void PackReadStream(benchmark::State& state)
{
    Member picture;
    if (!OpenLargestPicture(state, picture))
        return;
    PackManager& pack = PackManager::I;
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        FILE* fp = pack.GetFPByName(picture.name.c_str(), true);
        SDL_RWops* rw = rwFromSizedFP(fp, picture.size, false);
        while (SDL_RWread(rw, buffer.data(), 1, static_cast<int>(buffer.size())) > 0) {
        }
        SDL_RWclose(rw);
    }
    state.SetBytesProcessed(state.iterations() * picture.size);
    state.SetLabel(picture.pack + ":" + picture.name);
    pack.ClosePackFile();
}
BENCHMARK(PackReadStream);

// A decoded 512 x 512 picture turned into a texture at its own size (0) or at half size (256); the copy that
// the loader takes over is made outside the timing.
void LoadTextureScaled(benchmark::State& state)
{
    std::string name;
    SDL_Surface* picture = Picture512(name);
    if (!OpenVideo() || !picture) {
        state.SkipWithError("no GL context or no 512 x 512 picture in the default packs");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SDL_Surface* copy = SDL_ConvertSurface(picture, picture->format, picture->flags);
        state.ResumeTiming();
        GLuint texture = loadTextureScaled(copy, side, side);
        glFinish();
        state.PauseTiming();
        if (texture != 0)
            glDeleteTextures(1, &texture);
        state.ResumeTiming();
        if (texture == 0) {
            state.SkipWithError("the loader returned no texture");
            break;
        }
    }
    state.SetLabel(name + (side == 0 ? " at 512x512" : " at 256x256"));
}
BENCHMARK(LoadTextureScaled)->Arg(0)->Arg(256)->Unit(benchmark::kMillisecond);

// A crafted header of a few bytes, promising 10000 x 10000 pixels or more, through the whole decoding road:
// refused by the header guard, or by a decoder that fails at once (no GL needed).
void RefuseFewByteLie(benchmark::State& state, const FewByteLie& lie)
{
    for (auto _ : state) {
        SDL_Surface* surface =
            decodeImage(SDL_RWFromConstMem(lie.bytes.data(), static_cast<int>(lie.bytes.size())));
        if (surface) {
            SDL_FreeSurface(surface);
            state.SkipWithError("the lie decoded");
            break;
        }
    }
    state.SetLabel(lie.guarded ? "refused by the guard" : "refused by its decoder");
}

// What the guard adds to the load of a default picture: SDL_image's signature tests of the guarded formats,
// on a file-window stream over the largest member.
void GuardDefaultPicture(benchmark::State& state)
{
    Member picture;
    if (!OpenLargestPicture(state, picture))
        return;
    PackManager& pack = PackManager::I;
    for (auto _ : state) {
        SDL_RWops* rw = rwFromSizedFP(pack.GetFPByName(picture.name.c_str(), true), picture.size, false);
        benchmark::DoNotOptimize(pictureHeaderFits(rw));
        SDL_RWclose(rw);
    }
    state.SetLabel(picture.pack + ":" + picture.name);
    pack.ClosePackFile();
}
BENCHMARK(GuardDefaultPicture)->Unit(benchmark::kMicrosecond);

// The longest music piece decoded whole by the mixer through the file-window stream.
void DecodeLongestMusic(benchmark::State& state)
{
    const Member music = LongestMusic();
    PackManager& pack = PackManager::I;
    if (music.size < 0 || !pack.OpenPackFile(MUSIC_PACK)) {
        state.SkipWithError("no audio or no music in Data/Music.pak");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        Mix_Chunk* chunk = DecodeMusic(pack, music.name.c_str());
        if (!chunk) {
            state.SkipWithError("the piece did not decode");
            break;
        }
        seconds = chunk->alen / (44100.0 * 4.0);
        Mix_FreeChunk(chunk);
    }
    pack.ClosePackFile();
    state.counters["piece_s"] = seconds;
    state.SetBytesProcessed(state.iterations() * music.size);
    state.SetLabel(music.name);
}
BENCHMARK(DecodeLongestMusic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EnterDataDirectory("bench_frame");
    static const std::vector<FewByteLie> lies = FewByteLies();
    for (const FewByteLie& lie : lies)
        benchmark::RegisterBenchmark((std::string("RefuseFewByteLie/") + lie.format).c_str(),
                                     RefuseFewByteLie, lie)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
