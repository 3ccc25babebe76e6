// Runs a program of the build (the game, the pack, level or audio tool) as a child of the test, without a
// shell: each argument reaches it as it is, whatever characters a path holds.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ProgramRun {
    int status = -1; // the exit code; -1 when the program could not start or did not exit by itself
    std::string out;
    std::string err; // empty when it went into out
};

// Option words split at spaces: for fixed command lines written in a test, never for paths.
inline std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

namespace runprogram {

// The test's environment with `extra` (NAME=VALUE) set over it.
inline std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (const std::string& set : extra) {
        const std::string name = set.substr(0, set.find('=') + 1);
        for (auto it = env.begin(); it != env.end();)
            it = it->compare(0, name.size(), name) == 0 ? env.erase(it) : it + 1;
        env.push_back(set);
    }
    return env;
}

// Output goes to unlinked files rather than pipes, so a child that writes much cannot block on a full pipe.
inline int ScratchFile()
{
    char name[] = "/tmp/pelmo_run_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0)
        unlink(name);
    return fd;
}

inline std::string ReadBack(int fd)
{
    std::string text;
    if (fd < 0)
        return text;
    char buffer[4096];
    ssize_t got = 0;
    if (lseek(fd, 0, SEEK_SET) == 0)
        while ((got = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

} // namespace runprogram

// Standard input is /dev/null. With errIntoOut the two outputs are one, in the order they were written.
inline ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                             const std::vector<std::string>& env = {}, bool errIntoOut = false)
{
    // A sanitizer build's leak report of its suppressions would otherwise land in the captured stderr.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::vector<std::string> extra = {std::string("LSAN_OPTIONS=") + (lsan ? lsan : "") +
                                      ":print_suppressions=0"};
    extra.insert(extra.end(), env.begin(), env.end());
    const std::vector<std::string> environment = runprogram::Environment(extra);

    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    ProgramRun run;
    const int outFd = runprogram::ScratchFile();
    const int errFd = errIntoOut ? -1 : runprogram::ScratchFile();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errIntoOut ? outFd : errFd, 2);
    std::fflush(nullptr);
    pid_t child = 0;
    const bool started = outFd >= 0 && (errIntoOut || errFd >= 0) &&
                         posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = runprogram::ReadBack(outFd);
    if (!errIntoOut)
        run.err = runprogram::ReadBack(errFd);
    return run;
}
