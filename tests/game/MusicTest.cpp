// The music player against the real mixer on SDL's dummy audio driver.
#include "TestFiles.h"
#include "SDL.h"
#include "SDL_mixer.h"
#include "game/Brumfeld.h"
#include "support/Mixer.h"

namespace {

// Data/Music.pak with WAV data under the game's member names; the mixer tells the formats apart itself.
void WriteMusicPack(int introMs, int loopMs)
{
    WritePack("Data/Music.pak", {{"Menu.ogg", MakeWav(loopMs)},
                                 {"MusicStart1.ogg", MakeWav(introMs)},
                                 {"Music1.ogg", MakeWav(loopMs)},
                                 {"MusicStart2.ogg", MakeWav(introMs)},
                                 {"Music2.ogg", MakeWav(loopMs)},
                                 {"MusicStart3.ogg", MakeWav(introMs)},
                                 {"Music3.ogg", MakeWav(loopMs)}});
}

class Music : public GameTest {
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GameTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenMixer());
        Mix_AllocateChannels(32);
        Mix_Volume(-1, 64);
    }
    void TearDown() override
    {
        CloseMixer();
        GameTest::TearDown();
    }
    static bool Plays(Mix_Chunk* chunk)
    {
        return iMusicChannel >= 0 && Mix_Playing(iMusicChannel) && Mix_GetChunk(iMusicChannel) == chunk;
    }
};

} // namespace

TEST_F(Music, IntroThenLoopInRealTime)
{
    WriteMusicPack(150, 150);
    ChangeMusic(1);
    ASSERT_NE(sndMusicStart, nullptr);
    ASSERT_NE(sndMusic, nullptr);
    StartMusic();
    EXPECT_TRUE(bPlayMusic);
    EXPECT_TRUE(Plays(sndMusicStart));
    // The intro ends by itself and the loop follows; each time the loop ends, the step that finds its channel
    // silent starts it again.
    int loopStarts = 0;
    for (Uint32 start = SDL_GetTicks(); loopStarts < 3 && SDL_GetTicks() - start < 5000; SDL_Delay(20)) {
        const bool wasPlaying = Mix_Playing(iMusicChannel) != 0;
        UpdateMusic();
        ASSERT_TRUE(Mix_Playing(iMusicChannel));
        if (!wasPlaying && Plays(sndMusic))
            ++loopStarts;
    }
    EXPECT_EQ(loopStarts, 3);
}

TEST_F(Music, LoopRestartsInTheStepAfterItEnds)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(2);
    StartMusic();
    ASSERT_TRUE(Plays(sndMusicStart));
    for (int run = 0; run < 3; ++run) {
        Mix_HaltChannel(iMusicChannel); // as though it had played to its end
        ASSERT_FALSE(Mix_Playing(iMusicChannel));
        UpdateMusic();
        EXPECT_TRUE(Plays(sndMusic)) << run;
        UpdateMusic(); // a playing loop is left alone
        EXPECT_TRUE(Plays(sndMusic)) << run;
    }
}

TEST_F(Music, FadeOutTakes32Steps)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(1);
    StartMusic();
    const int channel = iMusicChannel;
    ASSERT_GE(channel, 0);
    StopMusic();
    for (int k = 0; k < 31; ++k) {
        UpdateMusic();
        ASSERT_EQ(Mix_Volume(channel, -1), 63 - 2 * k) << "step " << k;
        ASSERT_TRUE(Mix_Playing(channel)) << "step " << k;
    }
    UpdateMusic();
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    EXPECT_FALSE(bPlayMusic);
    EXPECT_EQ(iStopMusic, -1);
    // Silent now: further steps start nothing.
    UpdateMusic();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Music, SecondStopRestartsTheFade)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(3);
    StartMusic();
    const int channel = iMusicChannel;
    StopMusic();
    for (int k = 0; k < 10; ++k)
        UpdateMusic();
    EXPECT_EQ(Mix_Volume(channel, -1), 63 - 2 * 9);
    StopMusic();
    UpdateMusic();
    EXPECT_EQ(Mix_Volume(channel, -1), 63);
    for (int k = 1; k < 32; ++k)
        UpdateMusic();
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_FALSE(bPlayMusic);
}

TEST_F(Music, LoopStartedDuringTheFadeFadesOn)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(1);
    StartMusic();
    StopMusic();
    for (int k = 0; k < 5; ++k)
        UpdateMusic();
    Mix_HaltChannel(iMusicChannel); // the intro ends while fading
    UpdateMusic();
    ASSERT_TRUE(Plays(sndMusic));
    EXPECT_EQ(Mix_Volume(iMusicChannel, -1), 63 - 2 * 5);
}

TEST_F(Music, MenuTrackHasNoIntroAndLoopsOnTheNextStep)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(0);
    EXPECT_EQ(sndMusicStart, nullptr);
    ASSERT_NE(sndMusic, nullptr);
    StartMusic();
    EXPECT_EQ(iMusicChannel, -1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    UpdateMusic();
    EXPECT_TRUE(Plays(sndMusic));
}

TEST_F(Music, SameTrackKeepsItsChunks)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(1);
    Mix_Chunk* intro = sndMusicStart;
    Mix_Chunk* loop = sndMusic;
    ASSERT_NE(intro, nullptr);
    StartMusic();
    // Without the pack a reload would give no chunks: the same track must not open it again.
    ASSERT_EQ(remove("Data/Music.pak"), 0);
    ChangeMusic(1);
    EXPECT_EQ(sndMusicStart, intro);
    EXPECT_EQ(sndMusic, loop);
    EXPECT_TRUE(Plays(intro)) << "music that runs goes on";
    StartMusic();
    EXPECT_TRUE(Plays(intro)) << "the kept intro plays again";
    // Another track frees the old chunks, which silences them, and finds nothing now.
    ChangeMusic(2);
    EXPECT_EQ(sndMusicStart, nullptr);
    EXPECT_EQ(sndMusic, nullptr);
    EXPECT_EQ(Mix_Playing(-1), 0);
    UpdateMusic();
    EXPECT_EQ(iMusicChannel, -1);
}

TEST_F(Music, UnknownTrackChangesNothing)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(2);
    Mix_Chunk* loop = sndMusic;
    for (int track : {-1, 4, 1000}) {
        ChangeMusic(track);
        EXPECT_EQ(sndMusic, loop) << track;
    }
}

TEST_F(Music, StopBeforeStartFadesTheNextMusic)
{
    WriteMusicPack(5000, 5000);
    ChangeMusic(1);
    StopMusic();
    UpdateMusic(); // not playing: nothing happens, the fade stays pending
    EXPECT_EQ(iStopMusic, 255);
    StartMusic();
    for (int k = 0; k < 32; ++k)
        UpdateMusic();
    EXPECT_FALSE(bPlayMusic);
    EXPECT_EQ(Mix_Playing(-1), 0);
}
