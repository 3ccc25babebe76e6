// The application frame: the command line, the mode choice, the usage text of the real executable, and
// the event loop of a real window under the X display.
#include "CommandLineCases.h"
#include "FrameTestUtil.h"

#include <GL/gl.h>

#include "frame/sdlapp.h"
#include "support/RunProgram.h"

namespace {

// Tests the application frame in three layers. The static helpers for command line, mode choice
// and resize rule are called directly with made-up input. The real executable is then run as a
// child, and its output is compared with what SDL reports in this process under the same display.
// Finally ProbeApp, a subclass that records its callbacks, opens a real window: the constructor
// settles the options, Create opens the display and loads, and Run handles queued events before
// each frame until a quit. Events pushed inside a frame are therefore seen before the next one.
TEST(SDLApplicationCommandLine, OptionsInOrder)
{
    // After the arguments come windowed, width, height, depth, samples, low resolution and help.
    // An unreadable value keeps the default, a later size without a depth keeps the earlier depth,
    // and "-h" ends the parsing, so options after it have no effect.
    const std::vector<ParseCase> cases = {
        {{}, false, 1024, 768, 0, 0, false, false},
        {{"-w", "-s", "800x600"}, true, 800, 600, 0, 0, false, false},
        {{"-s", "800x600x16"}, false, 800, 600, 16, 0, false, false},
        {{"-s", "1280"}, false, 1280, 768, 0, 0, false, false},
        {{"-s", "abc", "-l"}, false, 1024, 768, 0, 0, true, false},
        // "-s" consumes the next argument whatever it is, so "-w" becomes the (unreadable) mode text.
        {{"-s", "-w"}, false, 1024, 768, 0, 0, false, false},
        {{"-w", "-s"}, true, 1024, 768, 0, 0, false, false},
        {{"-l", "-m"}, false, 1024, 768, 0, 0, true, false},
        {{"-m", "4"}, false, 1024, 768, 0, 4, false, false},
        {{"-m", "1"}, false, 1024, 768, 0, 1, false, false},
        {{"-m", "many"}, false, 1024, 768, 0, 0, false, false},
        {{"-m", "-w"}, false, 1024, 768, 0, 0, false, false},
        {{"-l", "-h", "-w", "-s", "640x480"}, false, 1024, 768, 0, 0, true, true},
        {{"-W", "-S", "640x480", "-wl", "--h", "x"}, false, 1024, 768, 0, 0, false, false},
        {{"-s", "640x480x8", "-s", "320x200"}, false, 320, 200, 8, 0, false, false},
    };
    ExpectParses(cases);
}

// An SDL mode list as SDL_ListModes hands it out: pointers to rectangles, ended by NULL.
class ModeList {
  public:
    // The rectangles are all in place before their addresses are taken, because a growing vector
    // may move its elements. A copy of this object would still point into the original.
    explicit ModeList(const std::vector<std::pair<int, int>>& sizes)
    {
        for (const auto& s : sizes)
            rects.push_back(SDL_Rect{0, 0, static_cast<Uint16>(s.first), static_cast<Uint16>(s.second)});
        for (SDL_Rect& r : rects)
            pointers.push_back(&r);
        pointers.push_back(nullptr);
    }
    // Valid as long as this object lives.
    SDL_Rect** get() { return pointers.data(); }

  private:
    std::vector<SDL_Rect> rects;
    std::vector<SDL_Rect*> pointers;
};

// SDL 1.2 returns -1 in place of a list when any size will do. It is no address, so the code must
// compare it before reading through it.
SDL_Rect** const kAnyMode = reinterpret_cast<SDL_Rect**>(-1);

TEST(SDLApplicationModes, NearestByWidthPlusHeightDistanceFirstOfEquals)
{
    ModeList modes({{1280, 1024}, {1280, 960}, {1024, 768}});
    // 1200x1000 is 80 + 24 = 104 from the first mode, 80 + 40 = 120 from the second and 176 + 232
    // = 408 from the third.
    EXPECT_EQ(CSDLApplication::NearestMode(modes.get(), 1200, 1000), 0) << "104 against 120";
    EXPECT_EQ(CSDLApplication::NearestMode(modes.get(), 1024, 768), 2);
    // Here the second wins, 30 against 34: the heights decide, as the widths are equal.
    EXPECT_EQ(CSDLApplication::NearestMode(modes.get(), 1280, 990), 1);
    EXPECT_EQ(CSDLApplication::NearestMode(modes.get(), 0, 0), 2);
    EXPECT_EQ(CSDLApplication::NearestMode(modes.get(), 100000, 100000), 0);

    ModeList tie({{800, 600}, {1000, 600}, {900, 500}});
    EXPECT_EQ(CSDLApplication::NearestMode(tie.get(), 900, 600), 0)
        << "three at distance 100: the first listed";
    ModeList empty({});
    // An empty list, no list and "any size" all give -1, so the caller must check before using the
    // result as an index.
    EXPECT_EQ(CSDLApplication::NearestMode(empty.get(), 640, 480), -1);
    EXPECT_EQ(CSDLApplication::NearestMode(nullptr, 640, 480), -1);
    EXPECT_EQ(CSDLApplication::NearestMode(kAnyMode, 640, 480), -1);
}

// Captures what would go to a stream. The text and its length are final once the stream is closed,
// and the buffer is then the caller's to free.
std::string ModeText(SDL_Rect** modes)
{
    char* text = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    CSDLApplication::PrintFullscreenModes(modes, out);
    std::fclose(out);
    const std::string result(text, length);
    std::free(text);
    return result;
}

TEST(SDLApplicationModes, UsageListShowsTheFirstOfEachRunOfWidths)
{
    // A width is compared with the one just before it, not with all those printed, so the last
    // 1280 starts a new run and appears again.
    ModeList modes({{1280, 1024}, {1280, 960}, {1024, 768}, {1024, 600}, {1280, 720}});
    EXPECT_EQ(ModeText(modes.get()),
              "Available fullscreen resolutions:\n\t1280x1024\n\t1024x768\n\t1280x720\n");
    EXPECT_EQ(ModeText(nullptr), "No fullscreen modes available!\n");
    EXPECT_EQ(ModeText(kAnyMode), "");
}

TEST(SDLApplicationModes, ResizeRuleByDriverName)
{
    EXPECT_EQ(CSDLApplication::ResizeRuleFor("x11"), CSDLApplication::RESIZE_SET_MODE);
    EXPECT_EQ(CSDLApplication::ResizeRuleFor("Quartz"), CSDLApplication::RESIZE_SET_MODE_AND_RELOAD);
    // Driver names must match exactly, in case and length; any of these others falls back to
    // changing the viewport alone.
    for (const char* other : {"X11", "quartz", "dummy", "fbcon", "x11 ", ""})
        EXPECT_EQ(CSDLApplication::ResizeRuleFor(other), CSDLApplication::RESIZE_VIEWPORT_ONLY) << other;
}

// Runs the real game executable; the test's own X display is inherited. Its Data/ is the build's, so that
// only what the test provokes reaches standard error.
class GameExecutable : public TempDirTest {
  protected:
    // A failure in the base SetUp must stop here, before the link is made in whatever directory
    // happens to be current.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TempDirTest::SetUp());
        std::error_code error;
        std::filesystem::create_directory_symlink(PELMO_BINARY_DIR "/Data", "Data", error);
        ASSERT_FALSE(error) << error.message();
    }

    ProgramRun Run(const std::string& args, const std::vector<std::string>& env = {})
    {
        return RunProgram(program, SplitWords(args), env);
    }

    // The mode list under this display, as SDL itself reports it.
    std::string DisplayModes()
    {
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        // Turned into text before SDL_Quit, since the list belongs to SDL.
        const std::string text = ModeText(SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL));
        SDL_Quit();
        return text;
    }

    // The usage text begins with the program's own name as it was started, so the expected text is
    // built from this same path.
    const std::string program = PELMO_BINARY_DIR "/pelmo";
};

const std::string kUsageTail = "\n"
                               "\t-h\tshows this help\n"
                               "\t-l\tuse lower resolution textures\n"
                               "\t-w\trun windowed\n"
                               "\t-s\tselect display resolution and bitdepth\n"
                               "\t-m\tuse multisampling with n samples\n"
                               "\n";

TEST_F(GameExecutable, UsageTextAndModeListByteForByte)
{
    // The mode list ends the text and depends on the display, so it is asked from SDL and not
    // written out here.
    const std::string usage =
        program + ": [-h] [-l] [-w] [-s WxH[xD]] [-m n]\n" + kUsageTail + DisplayModes();
    // Help is found after other options, before them and after an unknown word, and the text is
    // the same each time.
    for (const char* args : {"-h", "-l -h -w", "-h -s 640x480 -w -m 4", "bogus -h"}) {
        SCOPED_TRACE(args);
        const ProgramRun o = Run(args);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, usage);
        EXPECT_EQ(o.err, "");
    }
}

TEST_F(GameExecutable, UnderTheDocumentedXvfbScreenOneModeIsListed)
{
    const std::string modes = DisplayModes();
    // The exact list holds just for a screen of that size; on any other display the test is
    // skipped and does not fail.
    if (modes != "Available fullscreen resolutions:\n\t1024x768\n")
        GTEST_SKIP() << "not the 1024x768 test screen: " << modes;
    const ProgramRun o = Run("-h");
    EXPECT_EQ(o.out.substr(o.out.size() - modes.size()), modes);
}

TEST_F(GameExecutable, VideoThatCannotStartEndsWithSDLsTextAndCodeOne)
{
    // Set for SDL in this process only while it starts, whatever the start gives.
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    const int started = SDL_Init(SDL_INIT_VIDEO);
    // Copied before SDL_Quit. The child must print the same text, followed by a newline.
    const std::string error = std::string(SDL_GetError()) + "\n";
    unsetenv("SDL_VIDEODRIVER");
    SDL_Quit();
    // Asserted after the variable is removed and SDL is shut down, so a failure here leaves
    // nothing behind for later tests.
    ASSERT_NE(started, 0);
    for (const char* args : {"-h", "-w"}) {
        SCOPED_TRACE(args);
        // Even "-h" ends with 1, because SDL has to start before the mode list can be printed.
        const ProgramRun o = Run(args, {"SDL_VIDEODRIVER=no_such_driver"});
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, error);
    }
    EXPECT_EQ(Run("-h", {"SDL_VIDEODRIVER=no_such_driver"}).out,
              program + ": [-h] [-l] [-w] [-s WxH[xD]] [-m n]\n" + kUsageTail)
        << "the usage comes before SDL starts";
}

TEST_F(GameExecutable, NoModeForTheRequestedDepthEndsWithCodeZero)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
    // A copy, as the original belongs to SDL; changing its depth to 8 asks for the modes the child
    // will look for with "x8".
    SDL_PixelFormat format = *SDL_GetVideoInfo()->vfmt;
    format.BitsPerPixel = 8;
    const bool none = SDL_ListModes(&format, SDL_FULLSCREEN | SDL_OPENGL) == nullptr;
    SDL_Quit();
    if (!none)
        GTEST_SKIP() << "this display has 8-bit fullscreen modes";
    const ProgramRun o = Run("-s 640x480x8");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "No video modes available!\n");
    EXPECT_EQ(o.out, "");
}

TEST_F(GameExecutable, DisplayThatCannotOpenEndsWithSDLsTextAndCodeOne)
{
    // No GLX visual offers 64 samples, so SDL_SetVideoMode fails.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
    // The same request the child makes, tried here first to learn SDL's message for it.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 64);
    ASSERT_EQ(SDL_SetVideoMode(640, 480, 0, SDL_OPENGL), nullptr);
    const std::string error = std::string(SDL_GetError()) + "\n";
    SDL_Quit();
    const ProgramRun o = Run("-w -s 640x480 -m 64");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, error);
}

// Records what the frame calls, and lets a test act inside chosen frames.
class ProbeApp : public CSDLApplication {
  public:
    using CSDLApplication::CSDLApplication;

    // The comma operator runs the note and the delay and then yields 0. The delay stands in for
    // slow loading, so that a test can see whether loading time reaches the first frame's clock.
    int OneTimeSceneInit() override { return Note("OneTimeSceneInit"), SDL_Delay(loadDelayMs), 0; }
    int InitDeviceObjects() override
    {
        // The recorded name tells whether the display already existed at the time of the call.
        return Note(m_pScreen ? "InitDeviceObjects+screen" : "InitDeviceObjects"), 0;
    }
    int RestoreDeviceObjects(bool lowRes) override
    {
        return Note(lowRes ? "Restore(low)" : "Restore(full)"), 0;
    }
    int InvalidateDeviceObjects() override { return Note("Invalidate"), 0; }
    // Frames count from 1, and the time is recorded before the test's hook runs, so whatever the
    // hook does is not in this frame's figure.
    int FrameMove() override
    {
        ++frames;
        elapsed.push_back(m_fElapsedTime);
        if (onFrame)
            onFrame(*this, frames);
        return 0;
    }
    int Render() override { return ++renders, 0; }
    void handleEvent(const SDL_Event& event) override
    {
        if (event.type == SDL_USEREVENT)
            userCodes.push_back(event.user.code);
        // Noted so that a resize passed on to the application would show up in the list of calls.
        if (event.type == SDL_VIDEORESIZE)
            Note("handleEvent(resize)");
    }

    void Note(const std::string& call) { calls.push_back(call); }

    std::vector<std::string> calls;
    std::vector<int> userCodes;
    std::vector<float> elapsed;
    int frames = 0;
    int renders = 0;
    int loadDelayMs = 0;
    // A plain function pointer takes lambdas without captures, which is why the application is
    // handed in as an argument.
    void (*onFrame)(ProbeApp&, int frame) = nullptr;
};

void PushUser(int code)
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PushQuit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

void PushResize(int w, int h)
{
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = w;
    event.resize.h = h;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

using SDLApplicationWindow = ProgramStartTest;

// Arrays and not literals, because the arguments are passed as char* and a literal may not be
// written to.
char kName[] = "pelmo", kW[] = "-w", kS[] = "-s", kSize[] = "640x480", kL[] = "-l";
// Five arguments and the closing null; the count given to the constructor leaves the null out.
char* kArgs[] = {kName, kW, kS, kSize, kL, nullptr};

// Needs a current GL context, so it can be called just after Create.
std::vector<int> Viewport()
{
    GLint v[4] = {};
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[2], v[3]};
}

TEST_F(SDLApplicationWindow, CreateOpensTheDisplayInOrder)
{
    ProbeApp app(5, kArgs);
    app.m_szCaption = "Frame Probe";
    EXPECT_TRUE(app.Create());
    // The screen is there before the device objects, and "-l" arrives as the low-resolution
    // restore.
    EXPECT_EQ(app.calls,
              (std::vector<std::string>{"OneTimeSceneInit", "InitDeviceObjects+screen", "Restore(low)"}));
    ASSERT_NE(app.m_pScreen, nullptr);
    EXPECT_EQ(app.m_pScreen, SDL_GetVideoSurface());
    EXPECT_EQ(app.m_pScreen->w, 640);
    EXPECT_EQ(app.m_pScreen->h, 480);
    EXPECT_TRUE(app.m_pScreen->flags & SDL_OPENGL);
    EXPECT_TRUE(app.m_pScreen->flags & SDL_RESIZABLE);
    EXPECT_FALSE(app.m_pScreen->flags & SDL_FULLSCREEN);
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 640, 480}));
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Frame Probe");
    EXPECT_STREQ(icon, "Frame Probe");
    // SDL_QUERY asks for the state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // GL starts with GL_LESS, so this value shows that the frame set it.
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    int doubleBuffer = 0;
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &doubleBuffer);
    EXPECT_EQ(doubleBuffer, 1);
}

TEST_F(SDLApplicationWindow, ConstructorTakesTheListedModeNearestTheRequest)
{
    char full[] = "1000x700", m[] = "-m", four[] = "4";
    char* fullscreen[] = {kName, kS, full, m, four, kL, nullptr};
    ProbeApp app(6, fullscreen);
    // The mode is already settled by the constructor; this test does not call Create.
    EXPECT_FALSE(app.m_bWindowed);
    EXPECT_EQ(app.m_iSamples, 4);
    EXPECT_TRUE(app.m_bLowRes);
    EXPECT_EQ(app.m_iDepth, 0);
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL);
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(modes, kAnyMode);
    // Which mode is nearest depends on the display, so the test asks that the chosen size is in
    // the list, and names the height just for a lone 1024-wide mode.
    bool listed = false;
    for (int i = 0; modes[i]; ++i)
        listed = listed || (modes[i]->w == app.m_iWidth && modes[i]->h == app.m_iHeight);
    EXPECT_TRUE(listed) << app.m_iWidth << "x" << app.m_iHeight;
    if (!modes[1] && modes[0]->w == 1024) {
        EXPECT_EQ(app.m_iHeight, 768);
    }

    // Windowed, any size is possible, so the request stands.
    char odd[] = "1000x700";
    char* windowed[] = {kName, kW, kS, odd, nullptr};
    ProbeApp window(4, windowed);
    EXPECT_EQ(window.m_iWidth, 1000);
    EXPECT_EQ(window.m_iHeight, 700);
}

TEST_F(SDLApplicationWindow, QuitEndsRunAfterEarlierEventsAndLeavesLaterOnesQueued)
{
    ProbeApp app(5, kArgs);
    app.Create();
    // Queued before Run, so the whole sequence is waiting when the loop first looks.
    PushUser(1);
    PushUser(2);
    PushQuit();
    PushUser(3);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.userCodes, (std::vector<int>{1, 2}));
    EXPECT_EQ(app.frames, 0) << "the quit ends the loop before any frame";
    std::vector<int> left;
    SDL_Event event;
    // Empties the queue. Just code 3 may be left, which shows that the loop stops at the quit and
    // does not drain what follows.
    while (SDL_PollEvent(&event))
        if (event.type == SDL_USEREVENT)
            left.push_back(event.user.code);
    EXPECT_EQ(left, (std::vector<int>{3}));
}

TEST_F(SDLApplicationWindow, FramesRunUntilQuitWithTheClockBetweenThem)
{
    ProbeApp app(5, kArgs);
    app.loadDelayMs = 300;
    // Each frame queues a code that is handled before the next frame. Frame 5 queues 105 and then
    // the quit, so 105 still arrives and no sixth frame runs.
    app.onFrame = [](ProbeApp&, int frame) {
        PushUser(100 + frame);
        if (frame == 5)
            PushQuit();
    };
    app.Create();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frames, 5);
    EXPECT_EQ(app.renders, 5);
    EXPECT_EQ(app.userCodes, (std::vector<int>{101, 102, 103, 104, 105})) << "105 was queued before the quit";
    ASSERT_EQ(app.elapsed.size(), 5u);
    // Loading took at least 0.3 seconds, so a clock still running from before it would exceed this
    // limit.
    EXPECT_LT(app.elapsed[0], 0.2f) << "Create resets the clock after loading";
    for (size_t i = 1; i < app.elapsed.size(); ++i)
        EXPECT_GE(app.elapsed[i], 0.0009f) << "every frame sleeps a millisecond";
    EXPECT_EQ(app.m_fLastTime, app.m_fTime);
}

TEST_F(SDLApplicationWindow, ResizeUnderX11SetsTheModeAndTheViewport)
{
    char driver[50] = {};
    ProbeApp app(5, kArgs);
    app.Create();
    // The resize rule goes by the driver's name, so under another driver the expectations below
    // would not apply.
    ASSERT_STREQ(SDL_VideoDriverName(driver, sizeof(driver)), "x11");
    // A resize pushed in frame 1 is handled before frame 2, which notes 800x500. The second, from
    // frame 3, is in force by frame 4, and frame 5 ends the run at 320x240.
    app.onFrame = [](ProbeApp& a, int frame) {
        if (frame == 1)
            PushResize(800, 500);
        if (frame == 2)
            a.Note(std::to_string(a.m_pScreen->w) + "x" + std::to_string(a.m_pScreen->h));
        if (frame == 3)
            PushResize(320, 240);
        if (frame == 5)
            PushQuit();
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"OneTimeSceneInit", "InitDeviceObjects+screen",
                                                   "Restore(low)", "800x500"}))
        << "no reload under x11, and the resize does not reach handleEvent";
    ASSERT_NE(app.m_pScreen, nullptr);
    // Setting a mode can give a new surface, so the stored pointer has to follow it.
    EXPECT_EQ(app.m_pScreen, SDL_GetVideoSurface());
    EXPECT_EQ(app.m_pScreen->w, 320);
    EXPECT_EQ(app.m_pScreen->h, 240);
    EXPECT_TRUE(app.m_pScreen->flags & SDL_RESIZABLE);
    // The viewport must follow the new size too, as it does not change with the window by itself.
    EXPECT_EQ(Viewport(), (std::vector<int>{0, 0, 320, 240}));
}

} // namespace
