// The game itself: the application class, the game-state globals, the music player and the stored data.
#pragma once

#include <cstdint>
#include "SDL_mixer.h"
#include "frame/sdlapp.h"

// Held keys, sampled once per rendered frame; levels, not presses.
struct UserInput {
    bool bUp = false;
    bool bDown = false;
    bool bLeft = false;
    bool bRight = false;
    bool bShift = false;
    bool bEnter = false;
    bool bEscape = false;
};

// Final, since the frame's base has no virtual destructor and the headless driver destroys one.
class CMySDLApplication final : public CSDLApplication {
  public:
    CMySDLApplication(int argc, char** argv);

    int OneTimeSceneInit() override;
    int InitDeviceObjects() override;
    int RestoreDeviceObjects(bool lowRes) override;
    int FrameMove() override;
    int Render() override;
    int InvalidateDeviceObjects() override;
    int DeleteDeviceObjects() override;
    int FinalCleanup() override;
    void handleEvent(const SDL_Event& event) override;

    void UpdateInput(UserInput* input);
    void LoadBG(bool night);
    void ReleaseBG();

    void StartGame();
    void ChangeLevel();
    void Respawn();
    void LoadLevel(int level);
    void ReloadEnemies(int level);
    void UpdateFade();

    void RenderFade();
    void RenderQuad(float x, float y, float w, float h, unsigned int colour);
    void RenderQuadEx(float x, float y, float w, float h, float uLeft, float vTop, float uRight,
                      float vBottom, unsigned int colour);

    UserInput m_UserInput;

  private:
    void StepPlay();
    void ApplyInput();
    void FollowCamera();
    void AnswerContact(int contact);
    void CheckDeath();
    void CheckLevelEnd();
    void StepMenu();
    void StepResultScreen();
    void StepStartUp();
    void StartFadeOut(int action, int from);
    void SetUpLevel();
    void RunFadeAction(int action);
    void RenderPlay();
    void RenderResultScreen();
};

// Game states and fade actions.
enum GameState { STATE_STARTUP = 0, STATE_MENU = 5, STATE_PLAY = 10, STATE_RESULT = 15 };
enum NextState {
    NEXT_NONE = 0,
    NEXT_START_GAME = 1,
    NEXT_TO_MENU = 2,
    NEXT_LEVEL = 3,
    NEXT_RESPAWN = 4,
    NEXT_GAME_OVER = 5,
    NEXT_LEVEL_COMPLETED = 6,
    NEXT_VICTORY = 7,
};
enum ResultScreen { SCREEN_LEVEL_COMPLETED = 2, SCREEN_GAME_OVER = 3, SCREEN_VICTORY = 4 };

const int LEVEL_COUNT = 16;
const int FADE_IDLE = 256;

// Game-state globals; the drawing reads them, the step writes them.
extern int iGameState;
extern int iNextState; // the NextState run when the current fade-out ends
extern bool bPause;    // no state logic while set
extern int iFadeOut;   // FADE_IDLE when idle
extern int iFadeIn;    // FADE_IDLE when idle
extern int iLevel;
extern int iCheckPoint; // highest unlocked level set, 0 to 3
extern int iHiScore;
extern float tempX;          // camera offset of the world
extern int iShowCheck;       // steps left of the checkpoint banner
extern int iShowScreen;      // the ResultScreen shown in STATE_RESULT
extern int iShowScreenTimer; // steps; the screen ends below 0
extern int iExtraTimer;      // steps the victory screen holds still
extern float pX;             // start point of every level
extern float pY;

extern const uint8_t bLevelNight[LEVEL_COUNT];
extern const int iLevelMusic[LEVEL_COUNT];

// The application's own pictures; owned here, 0 = none.
extern unsigned int life;
extern unsigned int texText;
extern unsigned int texVictory;
extern unsigned int texCheck;
extern unsigned int bg;

// The music player: track 0 the menu loop, 1 to 3 an intro and a loop for the levels.
extern Mix_Chunk* sndMusicStart; // owned; null for track 0 or when it did not decode
extern Mix_Chunk* sndMusic;      // owned; null when it did not decode
extern bool bPlayMusic;
extern int iMusicChannel; // channel of the last play, -1 when it failed
extern int iStopMusic;    // fade-out counter; no fade at 0 or less

void ChangeMusic(int track);
void StartMusic();
void StopMusic();
void UpdateMusic();

// The stored data, "Data.qsv" in the working directory: sixteen little-endian words.
const int STORED_WORDS = 16;
extern int32_t StoredData[STORED_WORDS];

void LoadStoredData();
void SaveStoredData();

// Every global of this file back to its value at program start, its textures deleted, its music chunks
// freed and the sound effects it loads let go: for a process that runs the game more than once, as the
// tests do. The game never calls it.
void ResetGameGlobals();
