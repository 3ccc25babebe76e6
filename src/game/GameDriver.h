// Headless driver: runs the real game frame by frame with chosen frame times and held keys, for tests,
// recorded input runs and benchmarks.
//
// Use, under Xvfb, with the working directory holding Data/ (and where Data.qsv may be written):
//
//     GameDriver game;                 // the real CMySDLApplication, windowed 640x480, Create() done
//     game.Step();                     // one update step, no key held: start-up turns into the menu
//     game.StartLevel(3);              // a game at level 3, as the menu would start one (fade included)
//     game.Step(KEY_RIGHT | KEY_UP);   // one step of play with right and up held
//     game.RunUntil([] { return iGameState == STATE_MENU; }, 500);
//
// Keys are written into SDL's key-state array right before each FrameMove(), after the driver has pumped
// the event queue, so SDL's own focus handling cannot wipe them. The game keeps its state in globals and
// singletons, so one driver runs at a time; the destructor shuts the game down (textures, level, actors,
// sounds, audio, SDL), but the globals and singletons keep what the game left in them.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>
#include "game/Brumfeld.h"

// Held-key bits for the driver.
enum DriverKey : unsigned {
    KEY_UP = 1u << 0,
    KEY_DOWN = 1u << 1,
    KEY_LEFT = 1u << 2,
    KEY_RIGHT = 1u << 3,
    KEY_SHIFT = 1u << 4,  // left shift
    KEY_RSHIFT = 1u << 5, // right shift
    KEY_ENTER = 1u << 6,
    KEY_ESCAPE = 1u << 7,
};

class GameDriver {
  public:
    // extraArgs are appended to {"pelmo", "-w", "-s", "640x480"}, e.g. {"-l"}. SDL_AUDIODRIVER is set to
    // "dummy" unless already set, since test machines have no sound card.
    explicit GameDriver(std::initializer_list<const char*> extraArgs = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    CMySDLApplication& App() { return *m_app; }

    // One rendered frame: events pumped (a quit event is remembered), keys held, FrameMove() with the given
    // elapsed seconds, and with render also Render() and the buffer swap. Runs at most one update step.
    void Frame(float elapsed, unsigned keys = 0, bool render = false);
    // One frame that certainly runs one update step (a frame of 0.025 s; any frame above 0.02 s steps).
    void Step(unsigned keys = 0, bool render = false);
    // Steps until pred() holds after a step, at most maxSteps; returns the steps run, or -1 when pred never
    // held.
    int RunUntil(const std::function<bool()>& pred, int maxSteps, unsigned keys = 0, bool render = false);
    int RunUntilState(int state, int maxSteps)
    {
        return RunUntil([state] { return iGameState == state; }, maxSteps);
    }

    // Starts a game at any level 0 to 15 the way the menu does (action 1 at the end of a fade-out) and
    // returns once the action has run: the game is in play at that level, the fade-in starting. From start-up
    // it first runs the one start-up step. With quick the fade-out is cut to its last step.
    void StartLevel(int level, bool quick = false);

    // Render() without the swap, so that Pixel() reads what this frame drew.
    void Draw();
    // The colour 0xRRGGBB drawn at (x, y) of the window, origin top left (the 640 x 480 screen space).
    unsigned Pixel(int x, int y);

    // A quit event (the menu's quit) reached the event queue.
    bool QuitRequested() const { return m_bQuit; }
    // Frames run so far.
    int Frames() const { return m_iFrames; }

  private:
    void PumpEvents();

    std::vector<std::string> m_args;
    std::vector<char*> m_argv;              // points into m_args
    std::optional<CMySDLApplication> m_app; // made once the arguments stand
    bool m_bQuit = false;
    int m_iFrames = 0;
};
