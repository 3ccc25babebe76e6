// WAV sounds and Ogg music cut short, loaded the way the game loads them: no chunk or a shorter one.
#include "HostileFiles.h"

#include <sys/stat.h>

#include "SDL_mixer.h"
#include "frame/rwops.h"
#include "game/Brumfeld.h"
#include "shared/Globals.h"

namespace {

class CutSound : public TempDirTest {
  protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        TempDirTest::SetUp();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048), 0) << Mix_GetError();
    }
    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
        TempDirTest::TearDown();
    }

    // The sound and music loaders' road: the pack's own FILE at the member, a window stream over it and the
    // mixer's chunk loader. Bytes decoded, or -1 for no chunk.
    static long long Decoded(const std::string& pack, const std::string& name)
    {
        PackManager* packs = PackManager::Instance();
        packs->OpenPackFile(pack.c_str());
        FILE* fp = packs->GetFPByName(name.c_str(), true);
        SDL_RWops* stream = rwFromSizedFP(fp, packs->GetSizeByName(name.c_str()), false);
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream)
            SDL_RWclose(stream);
        packs->ClosePackFile();
        const long long length = chunk ? static_cast<long long>(chunk->alen) : -1;
        Mix_FreeChunk(chunk);
        return length;
    }

    // Every cut of one sound: whole it decodes; cut anywhere it gives no chunk or a shorter one; a member
    // whose directory entry reaches past the end of the file is absent.
    static void ExpectCutsHold(const std::string& what, const Bytes& sound)
    {
        SCOPED_TRACE(what);
        WriteFile("whole.pak", PackOf({{"s", sound}}));
        const long long whole = Decoded("whole.pak", "s");
        ASSERT_GT(whole, 0);
        for (size_t cut : {sound.size() / 2, sound.size() / 4, sound.size() - 1, size_t{60}, size_t{12},
                           size_t{4}, size_t{0}}) {
            SCOPED_TRACE("cut to " + std::to_string(cut) + " of " + std::to_string(sound.size()));
            WriteFile("cut.pak", PackOf({{"s", Prefix(sound, cut)}}));
            const long long got = Decoded("cut.pak", "s");
            EXPECT_TRUE(got == -1 || got < whole) << got << " of " << whole;
        }
        const Bytes pack = PackOf({{"s", sound}});
        WriteFile("short.pak", Prefix(pack, pack.size() - sound.size() / 2));
        EXPECT_EQ(Decoded("short.pak", "s"), -1);
    }
};

TEST_F(CutSound, MadeWavAndOggCutShortGiveNoChunkOrAShorterOne)
{
    ExpectCutsHold("made wav", Encoded(Tune(0.5), false));
    ExpectCutsHold("made ogg", Encoded(Tune(2.0), true));
}

TEST_F(CutSound, DefaultSoundAndMusicCutShortGiveNoChunkOrAShorterOne)
{
    const Bytes wav = DefaultMember("Sound.pak", "sndJump.wav");
    const Bytes ogg = DefaultMember("Music.pak", "MusicStart1.ogg");
    if (wav.empty() && ogg.empty())
        GTEST_SKIP() << "no default sounds or music built";
    if (!wav.empty())
        ExpectCutsHold("sndJump.wav", wav);
    if (!ogg.empty())
        ExpectCutsHold("MusicStart1.ogg", ogg);
}

// The data chunk's length says more than the member holds, so the decoder must not take it at its word.
TEST_F(CutSound, WavWhoseDataLengthLiesGivesNoChunkOrAShorterOne)
{
    const Bytes wav = Encoded(Tune(0.25), false);
    const long long whole = [&] {
        WriteFile("whole.pak", PackOf({{"s", wav}}));
        return Decoded("whole.pak", "s");
    }();
    for (uint32_t claimed : {0x7ffffff0u, 0xfffffff0u, 0x80000000u}) {
        Bytes lying = wav;
        for (int i = 0; i < 4; ++i)
            lying[40 + i] = static_cast<unsigned char>(claimed >> (8 * i));
        WriteFile("lying.pak", PackOf({{"s", lying}}));
        const long long got = Decoded("lying.pak", "s");
        EXPECT_TRUE(got == -1 || got <= whole) << std::hex << claimed << ": " << got;
    }
}

// The game's own start-up and music change over packs of cut members: nothing crashes, every chunk is
// missing or shorter than the whole one.
TEST_F(CutSound, GameLoadsCutPacksWithoutFault)
{
    Mix_CloseAudio(); // the game opens the device itself
    const Bytes wav = Encoded(Tune(0.5), false);
    const Bytes ogg = Encoded(Tune(2.0), true);
    const char* const effects[] = {
        "sndJump.wav",           "sndEnemy.wav",    "sndCannon.wav", "sndWater.wav",  "sndHit.wav",
        "sndCoin.wav",           "sndCheck.wav",    "sndLC.wav",     "sndSelect.wav", "sndBack.wav",
        "sndLevelCompleted.wav", "sndGameOver.wav", "sndGameWon.wav"};
    std::vector<std::pair<std::string, Bytes>> sounds;
    for (size_t i = 0; i < 13; ++i)
        sounds.push_back({effects[i], Prefix(wav, wav.size() * (i + 1) / 14)});
    ASSERT_EQ(mkdir("Data", 0755), 0);
    WriteFile("Data/Sound.pak", PackOf(sounds));
    WriteFile("Data/Music.pak", PackOf({{"Menu.ogg", Prefix(ogg, ogg.size() / 2)},
                                        {"MusicStart1.ogg", Prefix(ogg, ogg.size() / 3)},
                                        {"Music1.ogg", Prefix(ogg, 100)}}));
    char name[] = "pelmo", w[] = "-w", s[] = "-s", size[] = "64x64";
    char* argv[] = {name, w, s, size, nullptr};
    CMySDLApplication app(4, argv);
    app.OneTimeSceneInit();
    Mix_Chunk* const loaded[] = {sndJump,           sndEnemy,    sndCannon, sndWater,  sndHit,
                                 sndCoin,           sndCheck,    sndLC,     sndSelect, sndBack,
                                 sndLevelCompleted, sndGameOver, sndGameWon};
    // 0.5 s of 44100 Hz stereo 16-bit is the most any of them could hold.
    for (Mix_Chunk* chunk : loaded)
        EXPECT_TRUE(!chunk || chunk->alen < 44100u * 4 / 2);
    EXPECT_TRUE(!sndMusic || sndMusic->alen < 44100u * 4 * 2) << "Menu.ogg";
    ChangeMusic(1);
    StartMusic();
    for (int i = 0; i < 200; ++i)
        UpdateMusic();
    EXPECT_TRUE(!sndMusicStart || sndMusicStart->alen < 44100u * 4 * 2);
    EXPECT_TRUE(!sndMusic || sndMusic->alen < 44100u * 4 * 2);
    app.FinalCleanup();
}

} // namespace
