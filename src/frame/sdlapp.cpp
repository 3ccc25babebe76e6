// The application frame: command line, SDL start-up, mode choice, the OpenGL display, the loop and the clock.
#include "frame/sdlapp.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <GL/gl.h>

// SDL's millisecond ticks as seconds.
static float Clock()
{
    return static_cast<float>(SDL_GetTicks()) / 1000.0f;
}

// SDL_ListModes answers with the pointer value -1 when every size will do. That value is no list
// and must not be indexed.
static bool AnyMode(SDL_Rect** modes)
{
    return modes == reinterpret_cast<SDL_Rect**>(-1);
}

// exit runs the atexit handlers, so SDL_Quit still happens once the constructor has registered it.
static void ExitWithSDLError()
{
    std::fprintf(stderr, "%s\n", SDL_GetError());
    std::exit(1);
}

static void StartSDLVideo()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0)
        ExitWithSDLError();
}

static Uint32 VideoFlags(bool windowed)
{
    return windowed ? SDL_OPENGL | SDL_RESIZABLE : SDL_FULLSCREEN | SDL_OPENGL;
}

// Unknown arguments are skipped without a message, and fields that no option sets keep their
// defaults.
CSDLApplication::CommandLine CSDLApplication::ParseCommandLine(int argc, char** argv)
{
    CommandLine options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An "-s" or "-m" at the very end has no value, matches no branch and is ignored.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "-s") == 0 && hasValue) {
            // sscanf fills only the fields it can read: "800x600" leaves the depth at 0, and a
            // bare "800" gives 800x768. The increment consumes the value so that it is not
            // examined as an option itself.
            std::sscanf(argv[++i], "%dx%dx%d", &options.iWidth, &options.iHeight, &options.iDepth);
        } else if (std::strcmp(arg, "-m") == 0 && hasValue) {
            // Text that is not a number becomes 0, which leaves multisampling off.
            options.iSamples = std::atoi(argv[++i]);
        } else if (std::strcmp(arg, "-l") == 0) {
            options.bLowRes = true;
        } else if (std::strcmp(arg, "-w") == 0) {
            options.bWindowed = true;
        } else if (std::strcmp(arg, "-h") == 0) {
            options.bHelp = true;
            break;
        }
    }
    return options;
}

// Distance is the difference in width plus the difference in height. For 1024x768, a mode of
// 800x600 scores 224 + 168 = 392 and 1280x1024 scores 256 + 256 = 512, so 800x600 wins.
int CSDLApplication::NearestMode(SDL_Rect** modes, int width, int height)
{
    if (!modes || AnyMode(modes))
        return -1;
    int best = -1;
    long long bestDistance = LLONG_MAX;
    for (int i = 0; modes[i]; ++i) {
        // The sizes can be any int from the command line, so the subtraction is done in 64 bits,
        // where it cannot overflow.
        const long long distance = std::llabs(static_cast<long long>(modes[i]->w) - width) +
                                   std::llabs(static_cast<long long>(modes[i]->h) - height);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// When any size will do there is nothing to list, so nothing is printed.
void CSDLApplication::PrintFullscreenModes(SDL_Rect** modes, FILE* out)
{
    if (!modes) {
        std::fprintf(out, "No fullscreen modes available!\n");
        return;
    }
    if (AnyMode(modes))
        return;
    std::fprintf(out, "Available fullscreen resolutions:\n");
    // SDL lists every depth and refresh of a size; one line per run of equal widths is enough.
    for (int i = 0; modes[i]; ++i)
        if (i == 0 || modes[i]->w != modes[i - 1]->w)
            std::fprintf(out, "\t%dx%d\n", modes[i]->w, modes[i]->h);
}

// The name must match exactly, including case. An unknown or empty name falls through to the rule
// that only changes the viewport.
CSDLApplication::ResizeRule CSDLApplication::ResizeRuleFor(const char* driverName)
{
    if (std::strcmp(driverName, "Quartz") == 0)
        return RESIZE_SET_MODE_AND_RELOAD;
    if (std::strcmp(driverName, "x11") == 0)
        return RESIZE_SET_MODE;
    return RESIZE_VIEWPORT_ONLY;
}

// Runs before the constructor's own start-up, so it starts video itself for the mode list.
// SDL_Quit is not yet registered with atexit, hence the direct call.
static void PrintUsageAndExit(const char* program)
{
    std::printf("%s: [-h] [-l] [-w] [-s WxH[xD]] [-m n]\n\n", program);
    std::printf("\t-h\tshows this help\n"
                "\t-l\tuse lower resolution textures\n"
                "\t-w\trun windowed\n"
                "\t-s\tselect display resolution and bitdepth\n"
                "\t-m\tuse multisampling with n samples\n\n");
    StartSDLVideo();
    CSDLApplication::PrintFullscreenModes(SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_OPENGL), stdout);
    SDL_Quit();
    std::exit(0);
}

// Only settles the settings and the mode; the display is opened later, by Create.
CSDLApplication::CSDLApplication(int argc, char** argv)
{
    m_fLastTime = Clock();
    const CommandLine options = ParseCommandLine(argc, argv);
    m_bWindowed = options.bWindowed;
    m_iWidth = options.iWidth;
    m_iHeight = options.iHeight;
    m_iDepth = options.iDepth;
    m_iSamples = options.iSamples;
    m_bLowRes = options.bLowRes;
    if (options.bHelp)
        PrintUsageAndExit(argc > 0 && argv[0] ? argv[0] : "pelmo");

    StartSDLVideo();
    // Registered once SDL is running, so that each later exit shuts it down. If registration
    // fails, SDL_Quit has to be called by hand before leaving.
    if (std::atexit(SDL_Quit) != 0) {
        std::fprintf(stderr, "atexit(...)\n");
        SDL_Quit();
        std::exit(1);
    }

    // A copy, because the original belongs to SDL and the depth is overwritten below.
    SDL_PixelFormat format = *SDL_GetVideoInfo()->vfmt;
    const Uint32 flags = m_bWindowed ? SDL_OPENGL : SDL_FULLSCREEN | SDL_OPENGL;
    SDL_Rect** modes = nullptr;
    if (m_iDepth > 0) {
        format.BitsPerPixel = static_cast<Uint8>(m_iDepth);
        modes = SDL_ListModes(&format, flags);
    } else {
        modes = SDL_ListModes(nullptr, flags);
    }
    if (!modes) {
        std::fprintf(stderr, "No video modes available!\n");
        std::exit(0);
    }
    const int nearest = NearestMode(modes, m_iWidth, m_iHeight);
    // With -1, when any size is accepted or the list is empty, the requested size stands.
    if (nearest >= 0) {
        m_iWidth = modes[nearest]->w;
        m_iHeight = modes[nearest]->h;
    }
}

// The default hooks do nothing and report success, so a derived class overrides just those it
// needs.
int CSDLApplication::OneTimeSceneInit()
{
    return 1;
}
int CSDLApplication::InitDeviceObjects()
{
    return 1;
}
int CSDLApplication::RestoreDeviceObjects(bool)
{
    return 1;
}
int CSDLApplication::FrameMove()
{
    return 1;
}
int CSDLApplication::Render()
{
    return 1;
}
int CSDLApplication::InvalidateDeviceObjects()
{
    return 1;
}
// Run returns on SDL_QUIT without calling this or FinalCleanup; teardown is left to the code
// around Run.
int CSDLApplication::DeleteDeviceObjects()
{
    return 1;
}
int CSDLApplication::FinalCleanup()
{
    return 1;
}
void CSDLApplication::BeginNew() {}
bool CSDLApplication::DisableMusic()
{
    return true;
}
bool CSDLApplication::ToggleFPS()
{
    return true;
}
void CSDLApplication::Cheat(int) {}
// Receives the events Run does not handle itself, which excludes SDL_QUIT and SDL_VIDEORESIZE.
void CSDLApplication::handleEvent(const SDL_Event&) {}

// OneTimeSceneInit runs before an OpenGL context exists, so it must not make GL calls; the two
// device hooks run after the display is open. The result is true whatever the hooks return, and a
// display failure ends the process instead.
bool CSDLApplication::Create()
{
    OneTimeSceneInit();
    Initialize3DEnvironment();
    InitDeviceObjects();
    RestoreDeviceObjects(m_bLowRes);
    // The first frame must not count the loading time.
    m_fLastTime = Clock();
    return true;
}

// Without a display surface there is nothing to draw on, so this ends like the other start-up failures.
static SDL_Surface* SetVideoModeOrExit(int width, int height, int depth, bool windowed)
{
    // A depth of 0 lets SDL use the display's current depth.
    SDL_Surface* screen = SDL_SetVideoMode(width, height, depth, VideoFlags(windowed));
    if (!screen)
        ExitWithSDLError();
    return screen;
}

void CSDLApplication::Initialize3DEnvironment()
{
    // GL attributes take effect at the next SDL_SetVideoMode, so they must all be set before it.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // Sample counts of 0 and 1 both mean no multisampling.
    if (m_iSamples > 1) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, m_iSamples);
    }
    SDL_WM_SetCaption(m_szCaption, m_szCaption);
    m_pScreen = SetVideoModeOrExit(m_iWidth, m_iHeight, m_iDepth, m_bWindowed);
    SDL_ShowCursor(SDL_DISABLE);
    // Uses the size SDL granted, which can differ from the one requested.
    glViewport(0, 0, m_pScreen->w, m_pScreen->h);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    // Drops an error flag raised during set-up so that a later check does not report it.
    glGetError();
}

void CSDLApplication::Render3DEnvironment()
{
    m_fTime = Clock();
    m_fElapsedTime = m_fTime - m_fLastTime;
    m_fLastTime = m_fTime;
    FrameMove();
    Render();
    SDL_GL_SwapBuffers();
    // Gives the processor away for at least a millisecond per frame.
    SDL_Delay(1);
}

// Drains the event queue before each frame. SDL_QUIT returns at once, with no further frame.
int CSDLApplication::Run()
{
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT)
                return 0;
            if (event.type != SDL_VIDEORESIZE) {
                handleEvent(event);
                continue;
            }
            // Zero-filled, so the name is a valid empty string even if SDL writes nothing.
            char driver[50] = {};
            SDL_VideoDriverName(driver, sizeof(driver));
            const ResizeRule rule = ResizeRuleFor(driver);
            if (rule == RESIZE_VIEWPORT_ONLY) {
                // No mode is set here, so the surface's size is updated by hand to keep the
                // viewport call below correct.
                m_pScreen->w = event.resize.w;
                m_pScreen->h = event.resize.h;
            } else {
                // Setting a mode invalidates the old surface, so m_pScreen must be replaced; the
                // present depth is kept.
                m_pScreen = SetVideoModeOrExit(event.resize.w, event.resize.h,
                                               m_pScreen->format->BitsPerPixel, m_bWindowed);
            }
            // Runs after the mode is set, so that RestoreDeviceObjects loads into the context now
            // in use.
            if (rule == RESIZE_SET_MODE_AND_RELOAD) {
                InvalidateDeviceObjects();
                RestoreDeviceObjects(m_bLowRes);
            }
            glViewport(0, 0, m_pScreen->w, m_pScreen->h);
        }
        Render3DEnvironment();
    }
}
