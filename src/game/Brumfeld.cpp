// The game: start-up and resources, the fixed step and its states, the frame's drawing, music and saves.
#include "game/Brumfeld.h"

#include <cstdio>
#include <cstdlib>
#include <GL/gl.h>
#include "enemies/EnemyManager.h"
#include "frame/GLUMatrix.h"
#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/rwops.h"
#include "frame/sdlgl.h"
#include "game/ReplaceFile.h"
#include "hud/Menu.h"
#include "hud/NumberDraw.h"
#include "shared/Globals.h"
#include "shared/LevelFormat.h"
#include "world/Player.h"
#include "world/WorldMap.h"

// Drives the game as a small state machine: FrameMove reads the keys, meters out fixed steps and
// runs the step of the current iGameState, while Render draws that state with the fade on top.
// After the start-up step, a change of state goes through StartFadeOut, which pauses the state
// steps and names an action; UpdateFade counts down and RunFadeAction carries the action out once
// the screen is white. Those actions load levels, place the player and choose the next state.
// Textures live between RestoreDeviceObjects and InvalidateDeviceObjects, sound chunks between
// OneTimeSceneInit and FinalCleanup.
int iGameState = STATE_STARTUP;
int iNextState = NEXT_NONE;
// Set by StartFadeOut and cleared by each fade action. It holds back the state's step only: fades,
// music, fading numbers and Escape go on.
bool bPause = false;
// Counts down while at or below 255; FADE_IDLE means no fade-out is running. It goes below 0
// before the action fires.
int iFadeOut = 255;
int iFadeIn = 255;
// Counts from 0 and indexes the level tables; the level file's name uses the same number.
int iLevel = 1;
// Highest unlocked level set, 0 to SET_COUNT - 1. It goes into the save and to the menu.
int iCheckPoint = 0;
int iHiScore = 0;
// Horizontal shift from world to screen: the player appears at fX + tempX.
float tempX = 0.0f;
int iShowCheck = 0;
int iShowScreen = 0;
// Counts down from SCREEN_STEPS and is also the slide position of the result screen, see SlideX.
int iShowScreenTimer = 0;
int iExtraTimer = 0;
// Start position that SetUpLevel fills in and its callers then hand to the player.
float pX = 0.0f;
float pY = 0.0f;

// One entry per level. A night level gets the other background, a dark tint over the world and the
// night setup of the map.
const uint8_t bLevelNight[LEVEL_COUNT] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0};
// Indices into TRACKS. Neighbouring levels with the same number share the loaded chunks, as
// ChangeMusic skips a track it already has.
const int iLevelMusic[LEVEL_COUNT] = {1, 1, 3, 1, 1, 3, 2, 1, 3, 2, 1, 3, 1, 2, 1, 2};

unsigned int life = 0;
unsigned int texText = 0;
unsigned int texVictory = 0;
unsigned int texCheck = 0;
unsigned int bg = 0;

Mix_Chunk* sndMusicStart = nullptr;
Mix_Chunk* sndMusic = nullptr;
bool bPlayMusic = false;
// The channel that the last start was given. UpdateMusic fades this one alone, so sound effects on
// other channels keep their volume.
int iMusicChannel = -1;
// Fade-out counter of the music, 255 down to 0; 0 or less means no fade.
int iStopMusic = 0;

int32_t StoredData[STORED_WORDS] = {};

namespace {

// Each belongs to one function, but lives out here so that ResetGameGlobals reaches it.
float m_fFrameDelta = 0.0f; // FrameMove: seconds not yet stepped
bool bLevelLoaded = false;  // LoadLevel: a level was loaded before
int iCurrentMusic = -1;     // ChangeMusic: the track now loaded

// 50 steps per second. The step counts below are in this unit, so 150 steps last 3 seconds.
const float STEP_SECONDS = 0.02f;
const int FADE_SPEED = 8;
// Below 0 on purpose of the count: from 255 in steps of 8 the action fires on step 35, at -25, so
// the last few steps are drawn fully white before the picture changes.
const int FADE_ACTION_BELOW = -20;
const int SCREEN_STEPS = 150;
const int VICTORY_HOLD_STEPS = 300;
const int BANNER_STEPS = 100;
const int RESPAWN_SETTLE_STEPS = 100;
const float SCREEN_W = 640.0f;
const float SCREEN_H = 480.0f;
const unsigned int WHITE = 0xFFFFFFFFu;
const unsigned int NIGHT_TINT = 0x44000000u;

const char* const SOUND_PACK = "Data/Sound.pak";
const char* const MUSIC_PACK = "Data/Music.pak";
const char* const PICTURE_PACK = "Data/Data5.pak";
const char* const STORED_FILE = "Data.qsv";

struct SoundMember {
    // Points at the global, since the chunk itself exists only after OneTimeSceneInit.
    Mix_Chunk** chunk;
    const char* name;
};

const SoundMember SOUNDS[] = {
    {&sndJump, "sndJump.wav"},
    {&sndEnemy, "sndEnemy.wav"},
    {&sndCannon, "sndCannon.wav"},
    {&sndWater, "sndWater.wav"},
    {&sndHit, "sndHit.wav"},
    {&sndCoin, "sndCoin.wav"},
    {&sndCheck, "sndCheck.wav"},
    {&sndLC, "sndLC.wav"},
    {&sndSelect, "sndSelect.wav"},
    {&sndBack, "sndBack.wav"},
    {&sndLevelCompleted, "sndLevelCompleted.wav"},
    {&sndGameOver, "sndGameOver.wav"},
    {&sndGameWon, "sndGameWon.wav"},
};
static_assert(sizeof(SOUNDS) / sizeof(SOUNDS[0]) == 13, "thirteen sound effects");

struct MusicTrack {
    const char* intro; // null: the loop plays alone
    const char* loop;
};

const MusicTrack TRACKS[] = {
    {nullptr, "Menu.ogg"},             // the menu
    {"MusicStart1.ogg", "Music1.ogg"}, // 1 to 3: the levels' tracks, picked by iLevelMusic
    {"MusicStart2.ogg", "Music2.ogg"},
    {"MusicStart3.ogg", "Music3.ogg"},
};
// Also the upper bound that ChangeMusic checks a track number against.
const int TRACK_COUNT = static_cast<int>(sizeof(TRACKS) / sizeof(TRACKS[0]));
static_assert(sizeof(TRACKS) / sizeof(TRACKS[0]) == 4, "four tracks");

struct PictureMember {
    // Address of the handle: RestoreDeviceObjects writes a new handle through it and
    // InvalidateDeviceObjects sets it back to 0.
    unsigned int* texture;
    const char* name;
    int lowResSize; // 0: the picture's own size even with -l
};

const PictureMember PICTURES[] = {
    {&life, "life.tga", 64},
    {&texText, "text.tga", 256},
    {&texVictory, "VictoryScreen.tga", 0},
    {&texCheck, "checkpoint.tga", 256},
};

const int LOW_RES_BACKGROUND = 256;
const int LAST_LEVEL = LEVEL_COUNT - 1; // its exit shows the victory screen

// The first level of each level set: the menu's start entries, the levels that unlock a set, and those that
// show the checkpoint banner (all but set 0's).
const int SET_FIRST_LEVEL[] = {0, 5, 10, 15};
// Bounds both the unlocking and the set number accepted from a save.
const int SET_COUNT = static_cast<int>(sizeof(SET_FIRST_LEVEL) / sizeof(SET_FIRST_LEVEL[0]));
static_assert(SET_COUNT == 4, "one level set per level entry of the menu");

struct ResultLayout {
    unsigned int* texture;
    float y, w, h;
    // The part of the texture to show. The first two screens share text.tga, the upper half for a
    // completed level and the lower half for game over.
    float uLeft, vTop, uRight, vBottom;
    // Resting x, which centres the picture: (640 - 512) / 2 = 64 and (640 - 480) / 2 = 80.
    float baseX;
};

// Indexed by iShowScreen - SCREEN_LEVEL_COMPLETED.
const ResultLayout RESULT_SCREENS[] = {
    {&texText, 112, 512, 256, 0, 0, 1, 0.5f, 64}, // level completed
    {&texText, 112, 512, 256, 0, 0.5f, 1, 1, 64}, // game over
    {&texVictory, 0, 480, 480, 0, 0, 1, 1, 80},   // victory
};

// The member of the open pack decoded as a chunk; its stream is freed, the pack's FILE stays open.
Mix_Chunk* LoadChunk(const char* name)
{
    // The right pack must be open already. Null comes back when there is no stream or the data
    // does not decode.
    PackManager* pack = PackManager::Instance();
    FILE* fp = pack->GetFPByName(name, true);
    const int size = pack->GetSizeByName(name);
    SDL_RWops* stream = rwFromSizedFP(fp, size, false);
    if (!stream)
        return nullptr;
    // The 0 leaves the stream to the caller, hence the close on the next line; the chunk holds its
    // own decoded samples.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    return chunk;
}

// A quit chosen in the menu reaches the frame's loop as an SDL quit event.
void PushQuitIfChosen()
{
    if (Menua::Instance()->GetState() != MENU_QUIT)
        return;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Sets a 640 x 480 space with the origin at the top left and y downwards, whatever the window's
// size. RenderPlay calls it again after the world, which is drawn in a space of its own.
void ScreenSpace()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, SCREEN_W, SCREEN_H, 0, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Result screens slide in from the right, stand, and slide out to the left, 11 units per step.
float SlideX(float base, int t)
{
    // t falls from 150. At 150 the offset is 1650 - 1100 = 550 to the right, at 100 it is 0, from
    // 100 to 50 the picture stands, and at 0 it is 550 to the left. The pieces meet without a
    // jump.
    if (t > 100)
        return base + 11.0f * t - 1100.0f;
    if (t >= 50)
        return base;
    return base - 11.0f * (50 - t);
}

// Level tables read through these, so a level number out of range reads as a day level with no music.
bool IsNight(int level)
{
    return level >= 0 && level < LEVEL_COUNT && bLevelNight[level] != 0;
}
int MusicOf(int level)
{
    // ChangeMusic ignores -1, so for a level out of range the track already loaded stays.
    return level >= 0 && level < LEVEL_COUNT ? iLevelMusic[level] : -1;
}

// A set unlocks when its first level is reached while the set below it is the highest unlocked; the sets
// are tried from the lowest up, so one call may unlock several.
void UnlockLevelSets(int level)
{
    // With iCheckPoint 0, level 5 gives 1, and level 10 gives first 1 and then 2. Replaying a
    // lower level never lowers it.
    for (int set = 1; set < SET_COUNT; ++set)
        if (level >= SET_FIRST_LEVEL[set] && iCheckPoint == set - 1)
            iCheckPoint = set;
}

bool IsCheckpointLevel(int level)
{
    for (int set = 1; set < SET_COUNT; ++set)
        if (level == SET_FIRST_LEVEL[set])
            return true;
    return false;
}

} // namespace

CMySDLApplication::CMySDLApplication(int argc, char** argv) : CSDLApplication(argc, argv)
{
    m_szCaption = "Pelmo Adventures";
    m_UserInput = UserInput();
    iGameState = STATE_STARTUP;
    pX = kStartX;
    pY = kStartY;
    iFadeIn = 255;
    // No fade-out is pending, so with iFadeIn at 255 the game opens by fading in from white.
    iFadeOut = FADE_IDLE;
    Player* player = Player::Instance();
    player->SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
    player->SetXY(pX, pY);
    LOG("\n Logging for Quillberry started\n\n");
}

int CMySDLApplication::OneTimeSceneInit()
{
    // The mixer has to be open before the first chunk is loaded, as chunks are converted to the
    // device's format on loading.
    Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048);
    Mix_AllocateChannels(32);
    Mix_Volume(-1, 64);
    // ChangeMusic opens and closes a pack itself, so it runs before the sound pack is opened and
    // not between its open and close.
    ChangeMusic(0);
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile(SOUND_PACK);
    for (const SoundMember& sound : SOUNDS)
        *sound.chunk = LoadChunk(sound.name);
    pack->ClosePackFile();
    return 1;
}

int CMySDLApplication::InitDeviceObjects()
{
    return 1;
}

int CMySDLApplication::RestoreDeviceObjects(bool lowRes)
{
    // Stored first, because the picture sizes below and LoadBG, also on later level changes,
    // depend on it.
    bLowRes = lowRes;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLfloat viewport[4] = {0, 0, 0, 0};
    glGetFloatv(GL_VIEWPORT, viewport);
    // A viewport of height 0 would divide by zero; it counts as square.
    const float aspect = viewport[3] > 0.0f ? viewport[2] / viewport[3] : 1.0f;
    qov_GLUPerspective(45.0f, aspect, 1.0f, 100.0f);
    qov_GLULookAt(0, 0, -5, 0, 0, 0, 0, 1, 0);

    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile(PICTURE_PACK);
    for (const PictureMember& picture : PICTURES)
        *picture.texture = loadTextureFromPack(picture.name, bLowRes ? picture.lowResSize : 0);
    pack->ClosePackFile();

    Menua::Instance()->LoadTextures();
    // Outside play the map's setup is left to SetUpLevel, which does it after loading a level.
    if (iGameState == STATE_PLAY)
        WorldMap::Instance()->Setup3DStuff(IsNight(iLevel));
    EnemyManager::Instance()->LoadTextures();
    // LoadBG opens the picture pack again on its own, so it must come after the close above.
    LoadBG(IsNight(iLevel));
    if (bg != 0)
        LOG("DEBUG: BackGround Texture loaded OK\n");
    Player::Instance()->LoadTextures();
    NumberDraw::Instance()->LoadTextures();
    return 1;
}

int CMySDLApplication::InvalidateDeviceObjects()
{
    ReleaseBG();
    for (const PictureMember& picture : PICTURES)
        releaseTexture(*picture.texture);
    Menua::Instance()->ReleaseTextures();
    Player::Instance()->ReleaseTextures();
    WorldMap::Instance()->Release3DStuff();
    EnemyManager::Instance()->ReleaseTextures();
    NumberDraw::Instance()->ReleaseTextures();
    return 1;
}

int CMySDLApplication::DeleteDeviceObjects()
{
    // Running both is harmless for the textures owned here, since a released handle is 0.
    return InvalidateDeviceObjects();
}

int CMySDLApplication::FinalCleanup()
{
    WorldMap::Instance()->CleanUp();
    EnemyManager::Instance()->CleanUp();
    // Chunks are freed while the mixer is still open. The pointers become null so that the frees
    // in ResetGameGlobals do nothing afterwards.
    Mix_FreeChunk(sndMusicStart);
    Mix_FreeChunk(sndMusic);
    sndMusicStart = nullptr;
    sndMusic = nullptr;
    for (const SoundMember& sound : SOUNDS) {
        Mix_FreeChunk(*sound.chunk);
        *sound.chunk = nullptr;
    }
    Mix_CloseAudio();
    return 1;
}

void CMySDLApplication::handleEvent(const SDL_Event& event)
{
    CSDLApplication::handleEvent(event);
}

// Reads which keys are held now, not key presses, so a held key acts again on each step. Either
// shift key counts.
void CMySDLApplication::UpdateInput(UserInput* input)
{
    const Uint8* keys = SDL_GetKeyState(nullptr);
    input->bLeft = keys[SDLK_LEFT] != 0;
    input->bRight = keys[SDLK_RIGHT] != 0;
    input->bUp = keys[SDLK_UP] != 0;
    input->bDown = keys[SDLK_DOWN] != 0;
    input->bEnter = keys[SDLK_RETURN] != 0;
    input->bShift = keys[SDLK_RSHIFT] != 0;
    input->bEscape = keys[SDLK_ESCAPE] != 0;
    if (!input->bShift)
        input->bShift = keys[SDLK_LSHIFT] != 0;
}

// Overwrites bg without deleting the old texture; SetUpLevel therefore calls ReleaseBG first.
void CMySDLApplication::LoadBG(bool night)
{
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile(PICTURE_PACK);
    bg = loadTextureFromPack(night ? "background2.tga" : "background1.tga", bLowRes ? LOW_RES_BACKGROUND : 0);
    pack->ClosePackFile();
}

void CMySDLApplication::ReleaseBG()
{
    releaseTexture(bg);
}

// Adds up frame times and runs at most one step. The order within a step matters: the fade comes
// first, so when its action clears bPause the new state takes its first step in the same call.
int CMySDLApplication::FrameMove()
{
    UpdateInput(&m_UserInput);
    m_fFrameDelta += m_fElapsedTime;
    if (!(m_fFrameDelta > STEP_SECONDS))
        return 1;
    // The remainder carries over: after 0.03 s a step runs and 0.01 s stays. After 0.05 s the 0.03
    // s left would be more than a step, and is dropped.
    m_fFrameDelta -= STEP_SECONDS;
    // One step per frame at most: a slow display slows the game instead of bunching steps.
    if (m_fFrameDelta > STEP_SECONDS)
        m_fFrameDelta = 0.0f;

    UpdateFade();
    UpdateMusic();
    NumberDraw::Instance()->UpdateFadeNumbers();

    Menua* menu = Menua::Instance();
    // Stands before the pause test, so Escape also works during a fade and replaces its pending
    // action. The test of iNextState keeps a held key from starting the fade to the menu afresh on
    // each step.
    if (iGameState == STATE_PLAY && m_UserInput.bEscape && iNextState != NEXT_TO_MENU) {
        SaveStoredData();
        StopMusic();
        menu->Reset();
        StartFadeOut(NEXT_TO_MENU, 255);
    } else if (iGameState == STATE_MENU) {
        if (m_UserInput.bEscape)
            menu->Escape();
        PushQuitIfChosen();
    }

    if (bPause)
        return 1;

    switch (iGameState) {
    case STATE_PLAY:
        StepPlay();
        break;
    case STATE_MENU:
        StepMenu();
        break;
    case STATE_RESULT:
        StepResultScreen();
        break;
    default:
        StepStartUp();
        break;
    }
    return 1;
}

// A second call before the action has run replaces the first one's action and starts the count
// over. From 255 the screen whitens gradually; from 0 it is white at once and the action follows
// on the third step, which suits the result screens with their white ground.
void CMySDLApplication::StartFadeOut(int action, int from)
{
    bPause = true;
    iNextState = action;
    iFadeOut = from;
    iFadeIn = 255;
}

// One step of play. Input and movement come before the camera and the contact test, so both see
// the new position; death and level end are judged last, and the high score follows the score of
// this step.
void CMySDLApplication::StepPlay()
{
    Player* player = Player::Instance();
    EnemyManager* enemies = EnemyManager::Instance();

    if (iShowCheck > 0)
        --iShowCheck;
    ApplyInput();
    player->Update();
    FollowCamera();
    player->Animation();
    // Hands over the player's x rounded down to a multiple of 256: 700 becomes 512.
    enemies->UpdateEnemies(static_cast<float>(TruncToInt(player->fX) & ~0xFF));
    enemies->AnimateEnemies();
    AnswerContact(enemies->CheckCollision(player));
    CheckDeath();
    CheckLevelEnd();
    if (player->iScore > iHiScore)
        iHiScore = player->iScore;
}

// Right wins over left and up over down.
void CMySDLApplication::ApplyInput()
{
    Player* player = Player::Instance();
    if (m_UserInput.bRight) {
        player->PlayerAction(ACTION_RIGHT);
        player->SetFacingRight(true);
    } else if (m_UserInput.bLeft) {
        player->PlayerAction(ACTION_LEFT);
        player->SetFacingRight(false);
    }
    if (m_UserInput.bUp)
        player->PlayerAction(ACTION_JUMP);
    else if (m_UserInput.bDown)
        player->PlayerAction(ACTION_DUCK);
    if (m_UserInput.bShift)
        player->PlayerAction(ACTION_RUN);
}

// The camera keeps the player between 480 and 600 on screen, and stands still near the level's ends.
void CMySDLApplication::FollowCamera()
{
    const float x = Player::Instance()->fX;
    const long long rightEnd = 32LL * WorldMap::Instance()->iWidth - 500;
    // With x = 1000, tempX is held between -520 and -400, and is untouched in between. The width
    // is multiplied as long long so that a large map cannot overflow.
    if (x > 100.0f && x < static_cast<float>(rightEnd)) {
        if (tempX > 600.0f - x)
            tempX = 600.0f - x;
        if (tempX < 480.0f - x)
            tempX = 480.0f - x;
    }
}

void CMySDLApplication::AnswerContact(int contact)
{
    Player* player = Player::Instance();
    // A hurt contact is ignored while the flash timer runs, so touching an enemy over several
    // steps counts once.
    if (contact == CONTACT_HURT && player->iFlashTimer == 0)
        player->Flash();
    else if (contact == CONTACT_STOMP)
        player->ForceJump();
}

// The actors are back in their places during the fade; the respawn itself waits for its end.
void CMySDLApplication::CheckDeath()
{
    Player* player = Player::Instance();
    // Falling below -64 kills as surely as running out of health.
    if (!(player->fY < -64.0f || player->iHealth < 1))
        return;
    --player->iLives;
    NumberDraw::Instance()->AddFadeNumber(-100, true);
    StartFadeOut(NEXT_RESPAWN, 255);
    // Life 0 is still played: a game started with 3 lives and gaining none ends on the fourth
    // death. The second StartFadeOut then overrides the respawn asked for above.
    if (player->iLives < 0) {
        StopMusic();
        SaveStoredData();
        Menua::Instance()->Reset();
        StartFadeOut(NEXT_GAME_OVER, 255);
    } else {
        ReloadEnemies(iLevel);
    }
}

// After the death test: in a step of both, the level end's fade replaces the death's.
void CMySDLApplication::CheckLevelEnd()
{
    if (!bChangeLevel)
        return;
    StopMusic();
    // Cleared here so that the exit is answered once.
    bChangeLevel = false;
    StartFadeOut(iLevel == LAST_LEVEL ? NEXT_VICTORY : NEXT_LEVEL_COMPLETED, 255);
    if (iLevel == LAST_LEVEL)
        iExtraTimer = VICTORY_HOLD_STEPS;
}

void CMySDLApplication::StepMenu()
{
    Menua* menu = Menua::Instance();
    if (m_UserInput.bUp)
        menu->MoveUp();
    else if (m_UserInput.bDown)
        menu->MoveDown();
    if (m_UserInput.bEnter)
        menu->Enter();

    // Level entry e starts at the first level of set e.
    for (int entry = 0; entry < SET_COUNT; ++entry) {
        // StartFadeOut pauses the state steps, so StepMenu is not reached again and cannot restart
        // this fade while it runs.
        if (menu->GetState() == MENU_START_ENTRY + entry) {
            iLevel = SET_FIRST_LEVEL[entry];
            StartFadeOut(NEXT_START_GAME, 255);
        }
    }
    // Asked again after Enter, so that a quit chosen in this step is sent without waiting for the
    // next.
    PushQuitIfChosen();
    menu->Update();
}

void CMySDLApplication::StepResultScreen()
{
    --iShowScreenTimer;
    // Holds the victory picture in its resting place: each time the timer drops to 99 it is put
    // back to 100 and one of the 300 extra steps is used up, about 6 seconds. Then the count goes
    // on and the picture slides out.
    if (iShowScreen == SCREEN_VICTORY && iShowScreenTimer >= 51 && iShowScreenTimer <= 99 &&
        iExtraTimer > 0) {
        ++iShowScreenTimer;
        --iExtraTimer;
    }
    if (iShowScreenTimer >= 0)
        return;
    if (iShowScreen == SCREEN_LEVEL_COMPLETED) {
        // Play was faded out and the music stopped when the level ended, so the short form from 0
        // is enough here.
        StartFadeOut(NEXT_LEVEL, 0);
    } else if (iShowScreen == SCREEN_GAME_OVER || iShowScreen == SCREEN_VICTORY) {
        SaveStoredData();
        Menua::Instance()->Reset();
        StartFadeOut(NEXT_TO_MENU, 0);
    }
}

// Runs once, as it leaves the start-up state. The menu gets a copy of iCheckPoint here, so a save
// has to be loaded before this step for its sets to show.
void CMySDLApplication::StepStartUp()
{
    StartMusic();
    UpdateMusic();
    Menua::Instance()->iCheckpointLevels = iCheckPoint;
    iGameState = STATE_MENU;
    if (bLowRes)
        LOG("DEBUG: Game Started using LowRes textures\n");
    else
        LOG("DEBUG: Game Started using HiRes textures\n");
}

void CMySDLApplication::UpdateFade()
{
    // An idle counter lies above 255 and is left alone.
    if (iFadeOut <= 255)
        iFadeOut -= FADE_SPEED;
    if (iFadeOut < FADE_ACTION_BELOW) {
        // Set idle before the action runs; iNextState is cleared only after it.
        iFadeOut = FADE_IDLE;
        RunFadeAction(iNextState);
        iNextState = NEXT_NONE;
    }
    // The fade-in begins in the very step of the action and takes 32 steps, from 255 to -1.
    if (iFadeOut == FADE_IDLE && iFadeIn <= 255) {
        iFadeIn -= FADE_SPEED;
        if (iFadeIn <= 0)
            iFadeIn = FADE_IDLE;
    }
}

void CMySDLApplication::RunFadeAction(int action)
{
    switch (action) {
    case NEXT_START_GAME:
        iGameState = STATE_PLAY;
        StartGame();
        break;
    case NEXT_TO_MENU:
        Menua::Instance()->iCheckpointLevels = iCheckPoint;
        ChangeMusic(0);
        StartMusic();
        iGameState = STATE_MENU;
        bPause = false;
        break;
    case NEXT_LEVEL:
        iGameState = STATE_PLAY;
        ChangeLevel();
        break;
    case NEXT_RESPAWN:
        iGameState = STATE_PLAY;
        Respawn();
        break;
    case NEXT_GAME_OVER:
    case NEXT_LEVEL_COMPLETED:
    case NEXT_VICTORY: {
        // Holds addresses of the chunk pointers, so the values are read when the sound is played
        // and not when the table is made.
        static Mix_Chunk* const* const SOUND_OF[3] = {&sndGameOver, &sndLevelCompleted, &sndGameWon};
        static const int SCREEN_OF[3] = {SCREEN_GAME_OVER, SCREEN_LEVEL_COMPLETED, SCREEN_VICTORY};
        // Relies on the three actions having consecutive values in the order game over, level
        // completed, victory, which both tables follow.
        const int i = action - NEXT_GAME_OVER;
        PlaySound(*SOUND_OF[i]);
        iGameState = STATE_RESULT;
        iShowScreen = SCREEN_OF[i];
        iShowScreenTimer = SCREEN_STEPS;
        bPause = false;
        break;
    }
    default:
        break;
    }
}

// The player's score, health and lives are set after SetUpLevel, because loading a level resets
// the player, and the position too, because SetUpLevel fills in pX and pY.
void CMySDLApplication::StartGame()
{
    iGameState = STATE_PLAY;
    ChangeMusic(MusicOf(iLevel));
    StartMusic();
    NumberDraw::Instance()->Clear();
    SetUpLevel();
    Player* player = Player::Instance();
    player->iScore = 0;
    player->iHealth = 100;
    player->iLives = 3;
    player->SetXY_CXCY(pX, pY);
    bPause = false;
}

void CMySDLApplication::SetUpLevel()
{
    WorldMap* map = WorldMap::Instance();
    // The old map's drawing data and background go before the new level is loaded, so nothing of
    // them is left behind when the new ones are made.
    map->Release3DStuff();
    ReleaseBG();
    LoadLevel(iLevel);
    // After the level load, which takes the object codes out of the front layer.
    map->Setup3DStuff(IsNight(iLevel));
    LoadBG(IsNight(iLevel));
    pX = kStartX;
    pY = kStartY;
}

void CMySDLApplication::ChangeLevel()
{
    Player* player = Player::Instance();
    // Cannot pass the last level when reached from play, since that level's exit leads to the
    // victory screen instead.
    ++iLevel;
    ++player->iLives;
    iGameState = STATE_PLAY;
    UnlockLevelSets(iLevel);
    // Shown each time such a level is entered this way, even if its set was unlocked long ago;
    // starting from the menu shows no banner.
    if (IsCheckpointLevel(iLevel))
        iShowCheck = BANNER_STEPS;
    ChangeMusic(MusicOf(iLevel));
    StartMusic();
    SetUpLevel();
    player->SetXY_CXCY(pX, pY);
    bPause = false;
}

// The level itself was reloaded at the moment of death by CheckDeath, so only the player is left
// to restore. Score and lives stay.
void CMySDLApplication::Respawn()
{
    Player* player = Player::Instance();
    bPause = false;
    player->iHealth = 100;
    player->Reset();
    player->SetXY(player->fCX, player->fCY);
    // Runs 100 player steps, 2 seconds of game time, with no input, enemies or contact tests
    // between them, before the next frame is drawn.
    for (int i = 0; i < RESPAWN_SETTLE_STEPS; ++i)
        player->Update();
}

namespace {

void LoadLevelActors(int level)
{
    // A number out of range loads no map, but the enemy manager is still set up.
    if (level >= 0 && level < LEVEL_COUNT) {
        char name[16];
        snprintf(name, sizeof(name), "L%d.qlv", level);
        WorldMap::Instance()->LoadMap(name);
    }
    EnemyManager* enemies = EnemyManager::Instance();
    enemies->Setup();
    WorldMap* map = WorldMap::Instance();
    MAP_ENEMY enemy = {0, 0, -1};
    // The first poll passes true to begin the list and later ones false to go on; type -1 ends it.
    // Starting from -1 also ends the loop at once if a poll writes nothing.
    for (map->PollEnemy(true, enemy); enemy.type != -1; map->PollEnemy(false, enemy))
        enemies->Add(enemy.x, enemy.y, enemy.type);
    MAP_ENEMY_EMITTER emitter = {0, 0, -1};
    for (map->PollEnemyEmitter(true, emitter); emitter.type != -1; map->PollEnemyEmitter(false, emitter))
        enemies->AddEmitter(emitter.x, emitter.y, emitter.type);
}

void UnloadLevel()
{
    EnemyManager::Instance()->CleanUp();
    WorldMap::Instance()->CleanUp();
}

} // namespace

void CMySDLApplication::LoadLevel(int level)
{
    // The first load has nothing to clear away.
    if (bLevelLoaded)
        UnloadLevel();
    LoadLevelActors(level);
    Player::Instance()->Reset();
    bLevelLoaded = true;
}

// Like LoadLevel but without resetting the player, whose position is still needed until Respawn
// runs at the end of the fade.
void CMySDLApplication::ReloadEnemies(int level)
{
    UnloadLevel();
    LoadLevelActors(level);
}

void CMySDLApplication::RenderQuad(float x, float y, float w, float h, unsigned int colour)
{
    RenderQuadEx(x, y, w, h, 0, 0, 1, 1, colour);
}

// The menu's screen-quad drawer is the one drawer of the game.
void CMySDLApplication::RenderQuadEx(float x, float y, float w, float h, float uLeft, float vTop,
                                     float uRight, float vBottom, unsigned int colour)
{
    Menua::RenderQuad(x, y, w, h, uLeft, vTop, uRight, vBottom, colour);
}

int CMySDLApplication::Render()
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ScreenSpace();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (iGameState == STATE_PLAY)
        RenderPlay();
    else if (iGameState == STATE_MENU)
        Menua::Instance()->Render();
    else if (iGameState == STATE_RESULT)
        RenderResultScreen();
    // Drawn last, so that it covers the state's whole picture.
    RenderFade();
    return 1;
}

void CMySDLApplication::RenderPlay()
{
    Player* player = Player::Instance();
    WorldMap* map = WorldMap::Instance();

    // The background fills the screen first; layer 2 comes after the actors and so lies in front
    // of them.
    glBindTexture(GL_TEXTURE_2D, bg);
    glEnable(GL_TEXTURE_2D);
    RenderQuad(0, 0, SCREEN_W, SCREEN_H, WHITE);

    // Layers 0 and 1 leave the wheel's space set up; the actors draw in it.
    map->RenderWorld(tempX, 0);
    map->RenderWorld(tempX, 1);
    EnemyManager::Instance()->RenderEnemies();
    player->Render();
    map->RenderWorld(tempX, 2);
    ScreenSpace();

    if (IsNight(iLevel)) {
        glDisable(GL_TEXTURE_2D);
        // Black with alpha 0x44, about 27 percent. Drawn before the numbers and lives, which stay
        // bright.
        RenderQuad(0, 0, SCREEN_W, SCREEN_H, NIGHT_TINT);
    }

    NumberDraw* numbers = NumberDraw::Instance();
    numbers->DrawFadeNumbers();
    numbers->DrawProcentNumber(545, 4, player->iHealth, 0);
    numbers->DrawNumber(4, 8, player->iScore, 0);
    numbers->DrawNumberSmall(8, 38, iHiScore, 2);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, life);
    for (int i = 0; i < player->iLives; ++i)
        RenderQuad(590.0f - 24.0f * (i % 8), 32.0f + 16.0f * (i / 8), 48, 48, WHITE);

    if (iShowCheck > 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texCheck);
        RenderQuad(192, 112, 256, 256, WHITE);
    }
}

void CMySDLApplication::RenderResultScreen()
{
    glDisable(GL_TEXTURE_2D);
    RenderQuad(0, 0, SCREEN_W, SCREEN_H, WHITE);
    // Guards the table index below; an unknown screen leaves the plain white ground.
    if (iShowScreen < SCREEN_LEVEL_COMPLETED || iShowScreen > SCREEN_VICTORY)
        return;
    const ResultLayout& screen = RESULT_SCREENS[iShowScreen - SCREEN_LEVEL_COMPLETED];
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, *screen.texture);
    RenderQuadEx(SlideX(screen.baseX, iShowScreenTimer), screen.y, screen.w, screen.h, screen.uLeft,
                 screen.vTop, screen.uRight, screen.vBottom, WHITE);
}

void CMySDLApplication::RenderFade()
{
    if (iFadeOut <= 255) {
        // The counter runs below 0 before the action fires; without the clamp 255 - a would exceed
        // 255 and spill out of the alpha byte.
        const int a = iFadeOut < 0 ? 0 : iFadeOut;
        glDisable(GL_TEXTURE_2D);
        // White whose alpha grows as the counter falls: iFadeOut 55 gives alpha 200. The fade-in
        // below uses its counter as alpha directly, so the white thins out.
        RenderQuad(0, 0, SCREEN_W, SCREEN_H, (static_cast<unsigned int>(255 - a) << 24) + 0x00FFFFFFu);
    } else if (iFadeIn <= 255) {
        const int a = iFadeIn < 0 ? 0 : iFadeIn;
        glDisable(GL_TEXTURE_2D);
        RenderQuad(0, 0, SCREEN_W, SCREEN_H, (static_cast<unsigned int>(a) << 24) + 0x00FFFFFFu);
    }
}

void ChangeMusic(int track)
{
    // An unchanged track keeps its chunks and goes on playing until StartMusic is called.
    if (track == iCurrentMusic || track < 0 || track >= TRACK_COUNT)
        return;
    iCurrentMusic = track;
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile(MUSIC_PACK);
    // Freeing a chunk halts every channel playing it.
    Mix_FreeChunk(sndMusicStart);
    Mix_FreeChunk(sndMusic);
    const MusicTrack& t = TRACKS[track];
    sndMusicStart = t.intro ? LoadChunk(t.intro) : nullptr;
    sndMusic = LoadChunk(t.loop);
    pack->ClosePackFile();
}

// Plays the intro once on a free channel; UpdateMusic brings in the loop when it has ended. A
// track without an intro starts with the loop.
void StartMusic()
{
    bPlayMusic = true;
    iMusicChannel = Mix_PlayChannelTimed(-1, sndMusicStart, 0, -1);
}

// Only starts the fade. It takes 32 steps, so it is over before the 35 steps of a full screen
// fade, whose action may start new music.
void StopMusic()
{
    iStopMusic = 255;
}

void UpdateMusic()
{
    if (!bPlayMusic)
        return;
    // The restart comes first, so a loop that starts during a fade gets the fading volume at once.
    if (Mix_Playing(iMusicChannel) == 0)
        iMusicChannel = Mix_PlayChannelTimed(-1, sndMusic, 0, -1);
    if (iStopMusic > 0) {
        // 255 / 4 = 63, just under the normal 64, so the fade begins without an audible drop.
        Mix_Volume(iMusicChannel, iStopMusic / 4);
        iStopMusic -= 8;
        if (iStopMusic <= 0) {
            Mix_HaltChannel(iMusicChannel);
            // The channel goes back to the mixer's pool, and a later sound on it would be silent
            // if its volume were not restored.
            Mix_Volume(iMusicChannel, 64);
            bPlayMusic = false;
        }
    }
}

namespace {

// Scrambling ranges. With the stored value clamped to STORED_VALUE_LIMIT in size, (addend + value) times the
// multiplier stays within a signed 32-bit word: (100 + 214748264) * 10 = 2147483640.
const int ADDEND_RANGE = 100;
const int MULTIPLIER_RANGE = 10;
// INT32_MAX / 10 - 100 = 214748264. Negative values need no tighter limit, as the positive addend
// brings them nearer to 0.
const int32_t STORED_VALUE_LIMIT = INT32_MAX / MULTIPLIER_RANGE - ADDEND_RANGE;

// Positions in the save file of the words that LoadStoredData decodes; moving one makes existing
// saves read wrongly. The remaining words are filler and sums, which loading does not check.
enum StoredWord {
    WORD_SET_ADDEND = 5,
    WORD_SET_MULTIPLIER = 6,
    WORD_SET_PRODUCT = 8,
    WORD_SCORE_ADDEND = 11,
    WORD_SCORE_MULTIPLIER = 12,
    WORD_SCORE_PRODUCT = 14,
};

// Below 2^30, so that words 9 and 10, sums of two of them, stay positive.
int32_t Filler()
{
    return rand() >> 1;
}
int32_t Addend()
{
    return 1 + rand() % ADDEND_RANGE;
}
int32_t Multiplier()
{
    return 1 + rand() % MULTIPLIER_RANGE;
}

int32_t Scramble(int32_t value, int32_t addend, int32_t multiplier)
{
    // A larger value is saved as the limit rather than overflowing.
    if (value > STORED_VALUE_LIMIT)
        value = STORED_VALUE_LIMIT;
    if (value < -STORED_VALUE_LIMIT)
        value = -STORED_VALUE_LIMIT;
    return (addend + value) * multiplier;
}

// product / multiplier - addend, or false when it is undefined or leaves the 32-bit range.
bool Unscramble(int32_t product, int32_t multiplier, int32_t addend, int32_t& value)
{
    // Addend 40 and multiplier 7 store 1500 as 1540 * 7 = 10780, and 10780 / 7 - 40 gives 1500
    // back. A multiplier of 0, as in a save of all zeros, is refused.
    if (multiplier == 0)
        return false;
    const long long v = static_cast<long long>(product) / multiplier - addend;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The sixteen words as the file holds them, little-endian.
void StoredBytes(unsigned char (&bytes)[STORED_WORDS * 4])
{
    // The parameter is a reference to an array, so sizeof gives the full length. If the stream
    // cannot be made, the caller's bytes stay as they were.
    SDL_RWops* stream = SDL_RWFromMem(bytes, sizeof(bytes));
    if (!stream)
        return;
    for (int i = 0; i < STORED_WORDS; ++i)
        SDL_WriteLE32(stream, static_cast<Uint32>(StoredData[i]));
    SDL_RWclose(stream);
}

} // namespace

// Writes fresh random numbers on each call, so two saves of the same progress differ in their
// bytes.
void SaveStoredData()
{
    int32_t* w = StoredData;
    for (int i = 0; i <= 4; ++i)
        w[i] = Filler();
    w[WORD_SET_ADDEND] = Addend();
    w[WORD_SET_MULTIPLIER] = Multiplier();
    w[7] = Filler();
    w[WORD_SET_PRODUCT] = Scramble(iCheckPoint, w[WORD_SET_ADDEND], w[WORD_SET_MULTIPLIER]);
    // Needs words 0, 3 and 4, so it comes after the loop that fills them.
    w[9] = w[4] + w[0];
    w[10] = w[3] + w[0];
    w[WORD_SCORE_ADDEND] = Addend();
    w[WORD_SCORE_MULTIPLIER] = Multiplier();
    w[13] = Filler();
    w[WORD_SCORE_PRODUCT] = Scramble(iHiScore, w[WORD_SCORE_ADDEND], w[WORD_SCORE_MULTIPLIER]);
    w[15] = Filler();

    unsigned char bytes[STORED_WORDS * 4] = {};
    StoredBytes(bytes);
    // A failed save keeps the old file; the game has no place to report it.
    ReplaceFile(STORED_FILE, bytes, sizeof(bytes));
}

// Leaves iHiScore and iCheckPoint as they are when the file is missing, short or does not decode.
void LoadStoredData()
{
    FILE* fp = fopen(STORED_FILE, "rb");
    if (!fp)
        return;
    unsigned char bytes[STORED_WORDS * 4] = {};
    const size_t got = fread(bytes, 1, sizeof(bytes), fp);
    fclose(fp);
    // A short file is a broken save: read it as missing.
    if (got != sizeof(bytes))
        return;
    SDL_RWops* stream = SDL_RWFromMem(bytes, sizeof(bytes));
    if (!stream)
        return;
    for (int i = 0; i < STORED_WORDS; ++i)
        StoredData[i] = static_cast<int32_t>(SDL_ReadLE32(stream));
    SDL_RWclose(stream);

    int32_t score = 0;
    // Score and level set are judged separately, so a bad one does not discard the other.
    if (Unscramble(StoredData[WORD_SCORE_PRODUCT], StoredData[WORD_SCORE_MULTIPLIER],
                   StoredData[WORD_SCORE_ADDEND], score))
        iHiScore = score;
    // The set also has to be 0 to 3; a larger number would lie outside the level sets.
    int32_t set = 0;
    if (Unscramble(StoredData[WORD_SET_PRODUCT], StoredData[WORD_SET_MULTIPLIER], StoredData[WORD_SET_ADDEND],
                   set) &&
        set >= 0 && set < SET_COUNT)
        iCheckPoint = set;
}

// Puts back the starting values of the definitions above, not those of the constructor: iFadeOut
// becomes 255 here and not FADE_IDLE. Handles of 0 and null music pointers need no release, so it
// can follow a full shutdown.
void ResetGameGlobals()
{
    iGameState = STATE_STARTUP;
    iNextState = NEXT_NONE;
    bPause = false;
    iFadeOut = 255;
    iFadeIn = 255;
    iLevel = 1;
    iCheckPoint = 0;
    iHiScore = 0;
    tempX = 0.0f;
    iShowCheck = 0;
    iShowScreen = 0;
    iShowScreenTimer = 0;
    iExtraTimer = 0;
    pX = 0.0f;
    pY = 0.0f;
    for (const PictureMember& picture : PICTURES)
        releaseTexture(*picture.texture);
    releaseTexture(bg);
    // Not freed: FinalCleanup freed the game's own, and a test may have pointed them at chunks of its own.
    for (const SoundMember& sound : SOUNDS)
        *sound.chunk = nullptr;
    Mix_FreeChunk(sndMusicStart);
    Mix_FreeChunk(sndMusic);
    sndMusicStart = nullptr;
    sndMusic = nullptr;
    bPlayMusic = false;
    iMusicChannel = -1;
    iStopMusic = 0;
    for (int32_t& word : StoredData)
        word = 0;
    m_fFrameDelta = 0.0f;
    bLevelLoaded = false;
    // Without this, ChangeMusic would take the freed track for loaded and skip it.
    iCurrentMusic = -1;
}
