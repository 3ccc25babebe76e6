// A recorded input run: the keys held in each update step of one level, as text that diffs well.
//
//     level 3
//     skip 1234      rand() draws made since srand(1) when the level starts
//     draws 1490     the same count when the exit sign is touched
//     keys
//     -*30 RS*42 RSU*8 R*16 ...
//
// Each token is a key set and a step count: U up, D down, L left, R right, S shift, E return, "-" none.
// Header-only, so the replay tests read runs with the same code as the finder that writes them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "LevelData.h"
#include "game/GameDriver.h"

struct RunScript {
    int level = -1;
    long skip = 0;
    long draws = 0;
    std::vector<unsigned> keys; // one entry per update step
};

namespace runscript {

struct Letter {
    char letter;
    unsigned bit;
};
// The keys are the game driver's bits, so that a run's steps go to GameDriver::Step as they are.
const Letter kLetters[] = {{'U', KEY_UP},    {'D', KEY_DOWN},  {'L', KEY_LEFT},
                           {'R', KEY_RIGHT}, {'S', KEY_SHIFT}, {'E', KEY_ENTER}};

inline std::string KeyName(unsigned keys)
{
    std::string name;
    for (const Letter& l : kLetters)
        if (keys & l.bit)
            name += l.letter;
    return name.empty() ? "-" : name;
}

inline bool ParseKeys(const std::string& name, unsigned& keys)
{
    keys = 0;
    if (name == "-")
        return true;
    for (char c : name) {
        bool known = false;
        for (const Letter& l : kLetters)
            if (c == l.letter) {
                keys |= l.bit;
                known = true;
            }
        if (!known)
            return false;
    }
    return !name.empty();
}

} // namespace runscript

inline std::string FormatRunScript(const RunScript& run)
{
    std::ostringstream out;
    out << "level " << run.level << "\nskip " << run.skip << "\ndraws " << run.draws << "\nsteps "
        << run.keys.size() << "\nkeys\n";
    int onLine = 0;
    for (size_t i = 0; i < run.keys.size();) {
        size_t j = i;
        while (j < run.keys.size() && run.keys[j] == run.keys[i])
            ++j;
        out << runscript::KeyName(run.keys[i]) << '*' << (j - i) << (++onLine % 12 == 0 ? '\n' : ' ');
        i = j;
    }
    out << '\n';
    return out.str();
}

inline bool ParseRunScript(const std::string& text, RunScript& run, std::string& error)
{
    std::istringstream in(text);
    std::string word;
    long steps = -1;
    run = RunScript();
    while (in >> word && word != "keys") {
        long value = 0;
        if (!(in >> value)) {
            error = "no number after '" + word + "'";
            return false;
        }
        if (word == "level")
            run.level = static_cast<int>(value);
        else if (word == "skip")
            run.skip = value;
        else if (word == "draws")
            run.draws = value;
        else if (word == "steps")
            steps = value;
        else {
            error = "unknown header word '" + word + "'";
            return false;
        }
    }
    while (in >> word) {
        const size_t star = word.find('*');
        unsigned keys = 0;
        if (star == std::string::npos || !runscript::ParseKeys(word.substr(0, star), keys)) {
            error = "bad key token '" + word + "'";
            return false;
        }
        const long count = std::atol(word.c_str() + star + 1);
        if (count < 1) {
            error = "bad step count in '" + word + "'";
            return false;
        }
        run.keys.insert(run.keys.end(), static_cast<size_t>(count), keys);
    }
    if (run.level < 0 || steps != static_cast<long>(run.keys.size())) {
        error = "missing level or a step count that does not match the keys";
        return false;
    }
    return true;
}

inline bool ReadRunScript(const std::string& path, RunScript& run, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot read the file";
        return false;
    }
    return ParseRunScript(std::string(bytes.begin(), bytes.end()), run, error);
}

// Starts the level of a run file as the whole game reaches it: rand() seeded and past the draws the game
// made before the level, then the level started as the menu starts one.
inline bool StartRun(GameDriver& game, const std::string& path, RunScript& run)
{
    std::string error;
    if (!ReadRunScript(path, run, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    srand(1);
    for (long i = 0; i < run.skip; ++i)
        rand();
    game.StartLevel(run.level, true);
    return true;
}
