// Headless driver of the real game: chosen frame times and held keys, no mock of SDL or OpenGL.
#include "game/GameDriver.h"

#include <cstdlib>
#include <GL/gl.h>
#include "SDL.h"
#include "game/LargeBlocks.h"

namespace {

struct KeyBinding {
    unsigned bit;
    SDLKey key;
};

const KeyBinding KEYS[] = {
    {KEY_UP, SDLK_UP},        {KEY_DOWN, SDLK_DOWN},     {KEY_LEFT, SDLK_LEFT},    {KEY_RIGHT, SDLK_RIGHT},
    {KEY_SHIFT, SDLK_LSHIFT}, {KEY_RSHIFT, SDLK_RSHIFT}, {KEY_ENTER, SDLK_RETURN}, {KEY_ESCAPE, SDLK_ESCAPE},
};

const float STEP_FRAME_SECONDS = 0.025f;

} // namespace

GameDriver::GameDriver(std::initializer_list<const char*> extraArgs)
{
    KeepLargeBlocksApart(); // as main does, so that what runs here keeps its memory as the game does
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    m_args = {"pelmo", "-w", "-s", "640x480"};
    for (const char* arg : extraArgs)
        m_args.emplace_back(arg);
    for (std::string& arg : m_args)
        m_argv.push_back(&arg[0]);
    m_argv.push_back(nullptr);
    m_app.emplace(static_cast<int>(m_args.size()), m_argv.data());
    m_app->Create();
    // The window's first focus and map events reset SDL's key array; let them pass before any key is held.
    for (int i = 0; i < 5; ++i) {
        PumpEvents();
        SDL_Delay(2);
    }
}

GameDriver::~GameDriver()
{
    // The textures go while their window is still open.
    m_app->InvalidateDeviceObjects();
    m_app->FinalCleanup();
    m_app.reset();
    SDL_Quit();
}

void GameDriver::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            m_bQuit = true;
    }
}

void GameDriver::Frame(float elapsed, unsigned keys, bool render)
{
    PumpEvents();
    Uint8* state = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KEYS)
        state[binding.key] = (keys & binding.bit) ? 1 : 0;
    m_app->m_fElapsedTime = elapsed;
    m_app->FrameMove();
    if (render) {
        m_app->Render();
        SDL_GL_SwapBuffers();
    }
    ++m_iFrames;
}

void GameDriver::Step(unsigned keys, bool render)
{
    Frame(STEP_FRAME_SECONDS, keys, render);
}

int GameDriver::RunUntil(const std::function<bool()>& pred, int maxSteps, unsigned keys, bool render)
{
    for (int i = 1; i <= maxSteps; ++i) {
        Step(keys, render);
        if (pred())
            return i;
    }
    return -1;
}

void GameDriver::StartLevel(int level, bool quick)
{
    if (iGameState == STATE_STARTUP)
        Step();
    iLevel = level;
    iNextState = NEXT_START_GAME;
    bPause = true;
    iFadeOut = quick ? -13 : 255; // -13 - 8 is past the action threshold
    iFadeIn = 255;
    RunUntil([] { return iNextState == NEXT_NONE; }, 64);
}

void GameDriver::Draw()
{
    m_app->Render();
}

unsigned GameDriver::Pixel(int x, int y)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, m_app->m_iHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<unsigned>(rgba[0]) << 16 | static_cast<unsigned>(rgba[1]) << 8 | rgba[2];
}
