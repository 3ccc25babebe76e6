// Start-up to the first drawn frame: launches the real executable ("pelmo -w") and a bare SDL/OpenGL window
// in turn and times, from just before fork(), when the window is mapped and when its first frame shows.
//
// A frame counts as drawn when a 64 x 64 patch at the window's centre is near white on the X screen: the
// game's first frame is the start-up fade veil at full white, and the bare window clears to white. Before
// that the window shows black or the server's root pattern. The X server is polled every millisecond.
//
// Run from anywhere under Xvfb:
//     xvfb-run -a -s '-screen 0 1024x768x24 -noreset' ./bench/startup/bench_startup [runs]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const double TIMEOUT_S = 15.0;
const int PATCH = 64;
const unsigned NEAR_WHITE = 180; // every channel of every patch pixel at least this

struct Program {
    const char* label;
    const char* path;
    const char* caption;
    std::vector<const char*> args;
};

struct Launch {
    double mappedS = -1.0;
    double drawnS = -1.0;
};

// Windows come and go while the tree is walked; a request on a vanished one is no reason to stop.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The viewable window with the caption, searched through the whole tree; 0 when there is none.
Window FindWindow(Display* display, Window from, const char* caption)
{
    char* name = nullptr;
    if (XFetchName(display, from, &name) && name) {
        const bool match = std::strcmp(name, caption) == 0;
        XFree(name);
        XWindowAttributes attributes;
        if (match && XGetWindowAttributes(display, from, &attributes) && attributes.map_state == IsViewable)
            return from;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i], caption);
        if (children)
            XFree(children);
    }
    return found;
}

// The patch at the window's centre, read from the screen, is near white.
bool FrameShown(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    Window child = 0;
    int x = 0;
    int y = 0;
    const Window root = DefaultRootWindow(display);
    XTranslateCoordinates(display, window, root, attributes.width / 2 - PATCH / 2,
                          attributes.height / 2 - PATCH / 2, &x, &y, &child);
    XImage* image = XGetImage(display, root, x, y, PATCH, PATCH, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool white = true;
    for (int py = 0; py < PATCH && white; ++py) {
        for (int px = 0; px < PATCH && white; ++px) {
            const unsigned long p = XGetPixel(image, px, py);
            white = ((p >> 16) & 0xff) >= NEAR_WHITE && ((p >> 8) & 0xff) >= NEAR_WHITE &&
                    (p & 0xff) >= NEAR_WHITE;
        }
    }
    XDestroyImage(image);
    return white;
}

void Stop(pid_t pid)
{
    // SDL turns SIGTERM into a quit event; a program that does not end on it is killed.
    kill(pid, SIGTERM);
    const Clock::time_point asked = Clock::now();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Since(asked) > 3.0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
}

Launch Run(Display* display, const Program& program, const std::string& dir)
{
    Launch launch;
    std::vector<char*> argv;
    for (const char* arg : program.args)
        argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) == 0)
            execv(program.path, argv.data());
        _exit(127);
    }
    if (pid < 0)
        return launch;
    const Window root = DefaultRootWindow(display);
    Window window = 0;
    while (launch.drawnS < 0 && Since(start) < TIMEOUT_S && waitpid(pid, nullptr, WNOHANG) == 0) {
        if (!window) {
            window = FindWindow(display, root, program.caption);
            if (window)
                launch.mappedS = Since(start);
        }
        if (window && FrameShown(display, window))
            launch.drawnS = Since(start);
        else
            usleep(1000);
    }
    Stop(pid);
    // The next launch must not find this one's window.
    while (FindWindow(display, root, program.caption) && Since(start) < TIMEOUT_S + 5.0)
        usleep(1000);
    return launch;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A private working directory whose Data is the build's, so a run writes no file into the build.
std::string MakeRunDirectory()
{
    char dir[] = "/tmp/pelmo-startup-XXXXXX";
    if (!mkdtemp(dir))
        return "";
    const std::string data = std::string(PELMO_BINARY_DIR) + "/Data";
    if (symlink(data.c_str(), (std::string(dir) + "/Data").c_str()) != 0)
        return "";
    return dir;
}

void RemoveRunDirectory(const std::string& dir)
{
    unlink((dir + "/Data").c_str());
    unlink((dir + "/Data.qsv").c_str());
    rmdir(dir.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    const std::string dir = MakeRunDirectory();
    if (dir.empty()) {
        std::fprintf(stderr, "bench_startup: cannot make a run directory\n");
        return 1;
    }
    const Program programs[] = {
        {"pelmo -w", PELMO_EXECUTABLE, "Pelmo Adventures", {"pelmo", "-w"}},
        {"bare window", BARE_WINDOW_EXECUTABLE, "Bare Window", {"bench_bare_window"}},
    };
    const int kinds = static_cast<int>(sizeof(programs) / sizeof(programs[0]));
    std::vector<double> mapped[2];
    std::vector<double> drawn[2];
    // Alternating launches, so a slow spell of the machine falls on both.
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < kinds; ++k) {
            const Launch launch = Run(display, programs[k], dir);
            if (launch.drawnS < 0) {
                std::fprintf(stderr, "bench_startup: %s showed no frame within %.0f s\n", programs[k].label,
                             TIMEOUT_S);
                continue;
            }
            mapped[k].push_back(launch.mappedS);
            drawn[k].push_back(launch.drawnS);
        }
    }
    RemoveRunDirectory(dir);
    XCloseDisplay(display);

    std::printf("%-12s %5s %13s %13s %13s %13s\n", "program", "runs", "mapped med ms", "drawn min ms",
                "drawn med ms", "drawn max ms");
    for (int k = 0; k < kinds; ++k) {
        if (drawn[k].empty())
            continue;
        std::printf("%-12s %5zu %13.1f %13.1f %13.1f %13.1f\n", programs[k].label, drawn[k].size(),
                    Median(mapped[k]) * 1e3, *std::min_element(drawn[k].begin(), drawn[k].end()) * 1e3,
                    Median(drawn[k]) * 1e3, *std::max_element(drawn[k].begin(), drawn[k].end()) * 1e3);
    }
    if (drawn[0].empty() || drawn[1].empty())
        return 1;
    std::printf("start-up to the first drawn frame: pelmo %.2f x the bare window (medians)\n",
                Median(drawn[0]) / Median(drawn[1]));
    return 0;
}
