// The default sound data: every effect and piece of music decodes through the game's own path (pack,
// file-window stream, Mix_LoadWAV_RW) with sensible length and level; each jingle has died away before
// its screen closes; loops close seamlessly; each intro ends in its loop's key and on a bar line of its
// tempo.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "frame/PackManager.h"
#include "frame/rwops.h"
#include "support/Mixer.h"
#include "support/ProgramStart.h"

namespace {

constexpr double kRate = 44100.0;

// Samples of a decoded chunk as -1..1, both channels.
struct Decoded {
    std::vector<float> left, right;
    int memberBytes = 0;

    double Seconds() const { return left.size() / kRate; }
};

double Decibels(double v)
{
    return v > 1e-9 ? 20.0 * std::log10(v) : -180.0;
}

double PeakDb(const Decoded& d)
{
    float p = 0;
    for (size_t i = 0; i < d.left.size(); ++i)
        p = std::max({p, std::fabs(d.left[i]), std::fabs(d.right[i])});
    return Decibels(p);
}

double RmsDb(const Decoded& d, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += 0.5 * (d.left[i] * d.left[i] + d.right[i] * d.right[i]);
    return Decibels(std::sqrt(sum / std::max<size_t>(to - from, 1)));
}

int ClippedSamples(const Decoded& d)
{
    int n = 0;
    for (size_t i = 0; i < d.left.size(); ++i)
        n += (std::fabs(d.left[i]) >= 32767.0f / 32768.0f) + (std::fabs(d.right[i]) >= 32767.0f / 32768.0f);
    return n;
}

// Zero crossings per second of the left channel between two shares of the sound: a rough pitch.
double CrossingRate(const Decoded& d, double from, double to)
{
    const size_t a = static_cast<size_t>(from * d.left.size()), b = static_cast<size_t>(to * d.left.size());
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += (d.left[i - 1] < 0) != (d.left[i] < 0);
    return crossings * kRate / std::max<size_t>(b - a, 1);
}

// The mixer opened as the game opens it.
class AudioData : public ProgramStartTest {
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenMixer());
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        ASSERT_EQ(rate, 44100);
        ASSERT_EQ(format, AUDIO_S16MSB);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override
    {
        PackManager::Instance()->ClosePackFile();
        CloseMixer();
    }

    // Decodes a member the way the game loads its sounds and music; false when absent or undecodable.
    static bool Load(const char* pack, const char* member, Decoded& out)
    {
        PackManager* pm = PackManager::Instance();
        pm->OpenPackFile(pack);
        FILE* fp = pm->GetFPByName(member, true);
        const int size = pm->GetSizeByName(member);
        Mix_Chunk* chunk = nullptr;
        if (fp && size > 0) {
            SDL_RWops* rw = rwFromSizedFP(fp, size, false);
            chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
            if (rw)
                SDL_RWclose(rw);
        }
        pm->ClosePackFile();
        if (!chunk)
            return false;
        const size_t frames = chunk->alen / 4;
        out.left.resize(frames);
        out.right.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            const Uint8* f = chunk->abuf + 4 * i; // big-endian 16-bit, left then right
            out.left[i] = static_cast<Sint16>((f[0] << 8) | f[1]) / 32768.0f;
            out.right[i] = static_cast<Sint16>((f[2] << 8) | f[3]) / 32768.0f;
        }
        out.memberBytes = size;
        Mix_FreeChunk(chunk);
        return frames > 0;
    }
};

enum class Pitch { Any, Rising, Falling };

struct EffectCase {
    const char* member;
    double minSeconds, maxSeconds;
    Pitch pitch;
};

// The jingles are held to their screens by the test after this one.
const EffectCase kEffects[] = {
    {"sndJump.wav", 0.08, 0.4, Pitch::Rising},       {"sndEnemy.wav", 0.05, 0.4, Pitch::Falling},
    {"sndCannon.wav", 0.2, 1.0, Pitch::Any},         {"sndWater.wav", 0.15, 0.8, Pitch::Any},
    {"sndHit.wav", 0.1, 0.6, Pitch::Falling},        {"sndCoin.wav", 0.1, 0.6, Pitch::Rising},
    {"sndCheck.wav", 0.3, 1.5, Pitch::Any},          {"sndLC.wav", 0.3, 2.5, Pitch::Any},
    {"sndSelect.wav", 0.03, 0.25, Pitch::Any},       {"sndBack.wav", 0.02, 0.2, Pitch::Any},
    {"sndLevelCompleted.wav", 1.5, 9.0, Pitch::Any}, {"sndGameOver.wav", 1.5, 9.0, Pitch::Any},
    {"sndGameWon.wav", 2.0, 9.0, Pitch::Any},
};

TEST_F(AudioData, EveryEffectDecodesShortCleanAndMatched)
{
    double lowest = 0, highest = -100;
    for (const EffectCase& c : kEffects) {
        SCOPED_TRACE(c.member);
        Decoded d;
        ASSERT_TRUE(Load("Data/Sound.pak", c.member, d));
        EXPECT_GE(d.Seconds(), c.minSeconds);
        EXPECT_LE(d.Seconds(), c.maxSeconds);
        const double peak = PeakDb(d);
        EXPECT_GE(peak, -6.0);
        EXPECT_LE(peak, -1.0);
        lowest = std::min(lowest, peak);
        highest = std::max(highest, peak);
        EXPECT_EQ(ClippedSamples(d), 0);
        // Faded in and out: no click when the sound starts or stops.
        for (float edge : {d.left.front(), d.right.front(), d.left.back(), d.right.back()})
            EXPECT_LT(std::fabs(edge), 0.01f);
        const double early = CrossingRate(d, 0.02, 0.2), late = CrossingRate(d, 0.5, 0.9);
        if (c.pitch == Pitch::Rising) {
            EXPECT_GT(late, early * 1.2) << "does not rise";
        } else if (c.pitch == Pitch::Falling) {
            EXPECT_LT(late * 1.2, early) << "does not fall";
        }
    }
    EXPECT_LE(highest - lowest, 3.0) << "effect peaks are not matched";
}

// Loudest level of 0.1 s windows, half a window apart.
double LoudestTenthDb(const Decoded& d)
{
    const size_t tenth = static_cast<size_t>(kRate / 10);
    double loudest = -180;
    for (size_t at = 0; at + tenth <= d.left.size(); at += tenth / 2)
        loudest = std::max(loudest, RmsDb(d, at, at + tenth));
    return loudest;
}

// A jingle is played in the step its result screen opens. The level-completed and game-over screens last
// 151 steps and the victory screen 451, that step included; their last step starts a fade-out from 0,
// whose third step runs the next action and so starts the next level's or the menu's music.
struct JingleCase {
    const char* member;
    int stepsUntilNextMusic;
};

const JingleCase kJingles[] = {
    {"sndLevelCompleted.wav", 151 + 2},
    {"sndGameOver.wav", 151 + 2},
    {"sndGameWon.wav", 451 + 2},
};

TEST_F(AudioData, EachJingleDiesAwayBeforeItsScreenCloses)
{
    for (const JingleCase& c : kJingles) {
        SCOPED_TRACE(c.member);
        Decoded d;
        ASSERT_TRUE(Load("Data/Sound.pak", c.member, d));
        const double screen = c.stepsUntilNextMusic * 0.02;
        EXPECT_LE(d.Seconds(), screen - 0.1) << "still sounding when its screen closes at " << screen << " s";
        // Its last chord rings out: a jingle cut or faded to fit would end loud.
        const size_t n = d.left.size(), tenth = static_cast<size_t>(kRate / 10);
        EXPECT_LT(RmsDb(d, n - tenth, n), LoudestTenthDb(d) - 30.0) << "cut off rather than dying away";
    }
}

// The exit sign's call is played in the step that touches it; the fade-out that step starts runs its
// action, the result screen with its jingle, 35 steps later.
TEST_F(AudioData, ExitCallRingsOutBeforeTheResultJingle)
{
    Decoded d;
    ASSERT_TRUE(Load("Data/Sound.pak", "sndLC.wav", d));
    EXPECT_LE(d.Seconds(), 35 * 0.02 - 0.1) << "still sounding when the result jingle starts";
}

TEST_F(AudioData, MissingMemberGivesNoChunk)
{
    Decoded d;
    EXPECT_FALSE(Load("Data/Sound.pak", "sndNothing.wav", d));
    EXPECT_FALSE(Load("Data/NoSuch.pak", "sndJump.wav", d));
}

// The names of a pack's members, sorted; empty when the pack does not open.
std::vector<std::string> SortedMembers(const char* pack)
{
    PackManager* pm = PackManager::Instance();
    std::vector<std::string> members;
    if (!pm->OpenPackFile(pack))
        return members;
    for (int i = 0; i < pm->GetFileAmount(); ++i)
        members.emplace_back(pm->GetNameByIndex(i), strnlen(pm->GetNameByIndex(i), 32));
    pm->ClosePackFile();
    std::sort(members.begin(), members.end());
    return members;
}

// The build packs every effect of data/audio/effects.txt; the names above are the thirteen the game loads. An
// effect added to or dropped from the source must fail here, not go unheard.
TEST_F(AudioData, SoundPackHoldsExactlyTheGamesEffects)
{
    const std::vector<std::string> members = SortedMembers("Data/Sound.pak");
    ASSERT_FALSE(members.empty());
    std::vector<std::string> effects;
    for (const EffectCase& c : kEffects)
        effects.emplace_back(c.member);
    std::sort(effects.begin(), effects.end());
    EXPECT_EQ(members, effects);
}

// What the test reads from a tune source: grid, key, and the pitched notes of each pattern and voice.
struct Note {
    int pitchClass;
    int steps;
};

struct TuneSource {
    double tempo = 0;
    int stepsPerBeat = 4, beatsPerBar = 4;
    int tonic = -1;
    bool minor = false;
    std::map<std::string, std::map<std::string, std::vector<Note>>> patterns; // pattern, voice, notes
    std::map<std::string, std::vector<std::string>> pieces;                   // member, patterns
};

int PitchClass(const std::string& name)
{
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};
    if (name.empty() || (name[0] & ~0x20) < 'A' || (name[0] & ~0x20) > 'G')
        return -1;
    int pc = letters[(name[0] & ~0x20) - 'A'];
    for (size_t i = 1; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        pc += name[i] == '#' ? 1 : -1;
    return (pc + 12) % 12;
}

// Unrolls "tok*N" and "( ... )*N" as the synthesizer does.
std::vector<std::string> Unrolled(const std::vector<std::string>& words)
{
    std::vector<std::vector<std::string>> open(1);
    for (const std::string& w : words) {
        const size_t star = w.rfind('*');
        const int times = star == std::string::npos ? 1 : std::atoi(w.c_str() + star + 1);
        const std::string tok = w.substr(0, star);
        if (tok == "(") {
            open.emplace_back();
            continue;
        }
        std::vector<std::string> unit{tok};
        if (tok == ")" && open.size() > 1) {
            unit = open.back();
            open.pop_back();
        }
        for (int i = 0; i < times; ++i)
            open.back().insert(open.back().end(), unit.begin(), unit.end());
    }
    return open.front();
}

// Reads the grid, the key, the pieces and the pitched notes of every pattern.
TuneSource ReadTune(const std::string& path)
{
    TuneSource t;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> kits;
    std::string line, pattern;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s && s[0] != '#';)
            w.push_back(s);
        if (w.empty())
            continue;
        if (w[0] == "tempo")
            t.tempo = std::stod(w[1]);
        else if (w[0] == "steps")
            t.stepsPerBeat = std::stoi(w[1]);
        else if (w[0] == "beats")
            t.beatsPerBar = std::stoi(w[1]);
        else if (w[0] == "key" && w.size() == 3) {
            t.tonic = PitchClass(w[1]);
            t.minor = w[2] == "minor";
        } else if (w[0] == "voice" && w.size() > 2) {
            if (w[2] == "kit")
                kits.push_back(w[1]);
        } else if (w[0] == "pattern")
            pattern = w[1];
        else if (w[0] == "end")
            pattern.clear();
        else if ((w[0] == "intro" || w[0] == "loop") && w.size() > 3)
            t.pieces[w[1]] = std::vector<std::string>(w.begin() + 3, w.end());
        else if (!pattern.empty() && w[0].back() == ':') {
            const std::string voice = w[0].substr(0, w[0].size() - 1);
            if (std::find(kits.begin(), kits.end(), voice) != kits.end())
                continue;
            for (const std::string& tok : Unrolled(std::vector<std::string>(w.begin() + 1, w.end()))) {
                const size_t colon = tok.find(':');
                const int steps = colon == std::string::npos ? 1 : std::atoi(tok.c_str() + colon + 1);
                std::istringstream chord(tok.substr(0, colon));
                for (std::string n; std::getline(chord, n, '+');)
                    if (PitchClass(n) >= 0)
                        t.patterns[pattern][voice].push_back({PitchClass(n), steps});
            }
        }
    }
    return t;
}

// Krumhansl-Kessler key profiles: the best-correlated key of a pitch-class weighting.
void EstimateKey(const std::vector<double>& weights, int& tonic, bool& minor)
{
    static const double major[12] = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
    static const double minorProfile[12] = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                            2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
    double best = -2;
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 12; ++k) {
            const double* prof = m ? minorProfile : major;
            double mw = 0, mp = 0;
            for (int i = 0; i < 12; ++i) {
                mw += weights[i] / 12;
                mp += prof[i] / 12;
            }
            double num = 0, dw = 0, dp = 0;
            for (int i = 0; i < 12; ++i) {
                const double a = weights[(i + k) % 12] - mw, b = prof[i] - mp;
                num += a * b;
                dw += a * a;
                dp += b * b;
            }
            const double r = num / std::sqrt(dw * dp);
            if (r > best) {
                best = r;
                tonic = k;
                minor = m == 1;
            }
        }
}

bool InScale(int pc, int tonic, bool minor)
{
    static const bool majorSteps[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    static const bool minorSteps[12] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1}; // natural, with the raised 7th
    return (minor ? minorSteps : majorSteps)[(pc - tonic + 12) % 12];
}

struct TuneCase {
    const char* source;
    const char* intro; // nullptr: the menu loop has none
    const char* loop;
    double minLoopSeconds, maxLoopSeconds;
};

// A level takes from half a minute to several: its loop is long enough not to be heard over and over,
// and short enough that the level start decodes it quickly into memory.
const TuneCase kTunes[] = {
    {"menu.tune", nullptr, "Menu.ogg", 20, 60},
    {"track1.tune", "MusicStart1.ogg", "Music1.ogg", 50, 70},
    {"track2.tune", "MusicStart2.ogg", "Music2.ogg", 50, 70},
    {"track3.tune", "MusicStart3.ogg", "Music3.ogg", 50, 70},
};

// The build packs the pieces that the tunes' intro and loop lines name; the names above are the seven the
// game's music player loads. A piece renamed, added or dropped in a tune must fail here, not fall silent.
TEST_F(AudioData, MusicPackHoldsExactlyTheGamesMusic)
{
    const std::vector<std::string> members = SortedMembers("Data/Music.pak");
    ASSERT_FALSE(members.empty());
    std::vector<std::string> music;
    for (const TuneCase& c : kTunes)
        for (const char* member : {c.intro, c.loop})
            if (member)
                music.emplace_back(member);
    ASSERT_EQ(music.size(), 7u);
    std::sort(music.begin(), music.end());
    EXPECT_EQ(members, music);
}

TuneSource ReadTuneCase(const TuneCase& c)
{
    return ReadTune(std::string(PELMO_SOURCE_DIR) + "/data/audio/" + c.source);
}

void ExpectMusicMember(const Decoded& d, double minSeconds, double maxSeconds)
{
    EXPECT_GE(d.Seconds(), minSeconds);
    EXPECT_LE(d.Seconds(), maxSeconds);
    const double peak = PeakDb(d);
    EXPECT_GE(peak, -8.0);
    EXPECT_LE(peak, -0.5);
    EXPECT_EQ(ClippedSamples(d), 0);
    EXPECT_LE(d.memberBytes, 600 * 1024) << "too large for a game's music";
    double side = 0;
    for (size_t i = 0; i < d.left.size(); ++i)
        side += (d.left[i] - d.right[i]) * (d.left[i] - d.right[i]);
    EXPECT_GT(Decibels(std::sqrt(side / d.left.size())), -50.0) << "not stereo";
}

TEST_F(AudioData, EveryPieceOfMusicDecodesInRange)
{
    for (const TuneCase& c : kTunes) {
        for (const char* member : {c.intro, c.loop}) {
            if (!member)
                continue;
            SCOPED_TRACE(member);
            Decoded d;
            ASSERT_TRUE(Load("Data/Music.pak", member, d));
            if (member == c.loop)
                ExpectMusicMember(d, c.minLoopSeconds, c.maxLoopSeconds);
            else
                ExpectMusicMember(d, 1.0, 20.0);
        }
    }
}

// A one-pole low-pass; its high-pass is what it takes away.
struct OnePole {
    double share, state = 0;

    explicit OnePole(double hz) : share(1 - std::exp(-2 * M_PI * hz / kRate)) {}
    double Low(double x) { return state += share * (x - state); }
    double High(double x) { return x - Low(x); }
};

// Levels in dB below 250 Hz, from 250 Hz to 4 kHz and above, of the two channels' mean; each edge is
// two poles, steep enough that one band can change while the others hold.
std::array<double, 3> BandLevels(const Decoded& d, size_t from, size_t to)
{
    OnePole low[2] = {OnePole(250), OnePole(250)}, midLow[2] = {OnePole(250), OnePole(250)};
    OnePole midHigh[2] = {OnePole(4000), OnePole(4000)}, high[2] = {OnePole(4000), OnePole(4000)};
    std::array<double, 3> power{};
    for (size_t i = from; i < to; ++i) {
        const double x = 0.5 * (d.left[i] + d.right[i]);
        const double bands[3] = {low[1].Low(low[0].Low(x)),
                                 midLow[1].High(midLow[0].High(midHigh[1].Low(midHigh[0].Low(x)))),
                                 high[1].High(high[0].High(x))};
        for (int b = 0; b < 3; ++b)
            power[b] += bands[b] * bands[b];
    }
    for (double& p : power)
        p = Decibels(std::sqrt(p / std::max<size_t>(to - from, 1)));
    return power;
}

// How much the sound changes across a line in time: the 0.1 s before it against the 0.1 s after, in dB.
struct Change {
    double level = 0;
    std::array<double, 3> bands{};

    void TakeLarger(const Change& c)
    {
        level = std::max(level, c.level);
        for (int b = 0; b < 3; ++b)
            bands[b] = std::max(bands[b], c.bands[b]);
    }
};

Change Across(const Decoded& d, size_t beforeFrom, size_t afterFrom)
{
    const size_t len = static_cast<size_t>(kRate / 10);
    Change c;
    c.level = std::fabs(RmsDb(d, afterFrom, afterFrom + len) - RmsDb(d, beforeFrom, beforeFrom + len));
    const std::array<double, 3> before = BandLevels(d, beforeFrom, beforeFrom + len),
                                after = BandLevels(d, afterFrom, afterFrom + len);
    for (int b = 0; b < 3; ++b)
        c.bands[b] = std::fabs(after[b] - before[b]);
    return c;
}

// The step from the loop's last sample to its first against how far the wave moves per sample within
// 10 ms either side: a click is a step the music itself does not make.
double SeamStepRatio(const Decoded& d)
{
    const size_t n = d.left.size(), w = static_cast<size_t>(kRate / 100);
    double moves = 0, step = 0;
    for (const std::vector<float>* ch : {&d.left, &d.right}) {
        const std::vector<float>& x = *ch;
        for (size_t i = n - w; i + 1 < n; ++i)
            moves += (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
        for (size_t i = 0; i + 1 < w; ++i)
            moves += (x[i + 1] - x[i]) * (x[i + 1] - x[i]);
        step = std::max(step, static_cast<double>(std::fabs(x[0] - x[n - 1])));
    }
    return step / std::max(std::sqrt(moves / (4 * (w - 1))), 1e-6);
}

bool FallsSilent(const Decoded& d)
{
    const size_t w = static_cast<size_t>(0.02 * kRate);
    for (size_t at = w; at + 2 * w <= d.left.size(); at += w)
        if (RmsDb(d, at, at + w) < -60.0)
            return true;
    return false;
}

std::string JumpText(const char* what, double seam, double inside)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s by %.1f dB (at most %.1f across a bar line)", what, seam, inside);
    return text;
}

// What would make the seam of a loop heard, empty when nothing would: the loop does not end on a bar
// line, it changes in level or in one band more than across any of its own bar lines (the seam returns
// to the top from the last section, as the loop's own section changes do), it clicks, or it falls
// silent somewhere.
std::vector<std::string> SeamFaults(const Decoded& d, double barSeconds)
{
    const size_t n = d.left.size(), len = static_cast<size_t>(kRate / 10);
    const long bars = std::lround(d.Seconds() / barSeconds);
    if (bars < 2 || std::fabs(n - bars * barSeconds * kRate) > kRate / 1000)
        return {"does not end on a bar line"};
    Change inside;
    for (long k = 1; k < bars; ++k) {
        const size_t line = static_cast<size_t>(std::lround(k * barSeconds * kRate));
        inside.TakeLarger(Across(d, line - len, line));
    }
    const Change seam = Across(d, n - len, 0);
    std::vector<std::string> faults;
    if (seam.level > inside.level + 1.0)
        faults.push_back(JumpText("level jumps", seam.level, inside.level));
    static const char* const kBandJumps[3] = {"a band jumps: the bass", "a band jumps: the middle",
                                              "a band jumps: the top"};
    for (int b = 0; b < 3; ++b)
        if (seam.bands[b] > inside.bands[b] + 1.0)
            faults.push_back(JumpText(kBandJumps[b], seam.bands[b], inside.bands[b]));
    if (SeamStepRatio(d) > 4.0)
        faults.push_back("clicks");
    if (FallsSilent(d))
        faults.push_back("falls silent");
    return faults;
}

double BarSeconds(const TuneSource& t)
{
    return 60.0 / t.tempo * t.beatsPerBar;
}

TEST_F(AudioData, EachLoopEndMeetsItsStart)
{
    for (const TuneCase& c : kTunes) {
        SCOPED_TRACE(c.loop);
        const TuneSource t = ReadTuneCase(c);
        ASSERT_GT(t.tempo, 0);
        Decoded d;
        ASSERT_TRUE(Load("Data/Music.pak", c.loop, d));
        for (const std::string& fault : SeamFaults(d, BarSeconds(t)))
            ADD_FAILURE() << fault;
    }
}

// The seam check on a level loop spoilt on purpose, one way per row: each must be found.
TEST_F(AudioData, SpoiltLoopSeamsAreFound)
{
    const TuneCase& day = kTunes[1];
    const TuneSource t = ReadTuneCase(day);
    Decoded loop;
    ASSERT_TRUE(Load("Data/Music.pak", day.loop, loop));
    const double bar = BarSeconds(t);
    const size_t second = static_cast<size_t>(kRate);
    const struct {
        const char* fault;
        std::function<void(Decoded&)> spoil;
    } cases[] = {
        {"does not end on a bar line",
         [&](Decoded& d) {
             d.left.resize(d.left.size() - static_cast<size_t>(bar / 4 * kRate));
             d.right.resize(d.left.size());
         }},
        {"level jumps",
         [&](Decoded& d) {
             for (size_t i = 0; i < second; ++i) {
                 const float g = static_cast<float>(i) / second; // the last second fades out
                 d.left[d.left.size() - 1 - i] *= g;
                 d.right[d.right.size() - 1 - i] *= g;
             }
         }},
        {"a band jumps",
         [&](Decoded& d) {
             // The last second muffled by two poles at 500 Hz.
             OnePole l[2] = {OnePole(500), OnePole(500)}, r[2] = {OnePole(500), OnePole(500)};
             for (size_t i = d.left.size() - second; i < d.left.size(); ++i) {
                 d.left[i] = static_cast<float>(l[1].Low(l[0].Low(d.left[i])));
                 d.right[i] = static_cast<float>(r[1].Low(r[0].Low(d.right[i])));
             }
         }},
        {"clicks", [&](Decoded& d) { d.left.back() = 0.5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Decoded spoilt = loop;
        c.spoil(spoilt);
        const std::vector<std::string> faults = SeamFaults(spoilt, bar);
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const std::string& f) { return f.rfind(c.fault, 0) == 0; }));
    }
}

TEST_F(AudioData, EachIntroEndsInItsLoopsKeyAndOnABarLine)
{
    for (const TuneCase& c : kTunes) {
        SCOPED_TRACE(c.source);
        const TuneSource t = ReadTuneCase(c);
        ASSERT_GT(t.tempo, 0);
        ASSERT_GE(t.tonic, 0);
        ASSERT_EQ(t.pieces.count(c.loop), 1u);

        std::vector<double> weights(12, 0.0);
        for (const std::string& p : t.pieces.at(c.loop))
            for (const auto& voice : t.patterns.at(p))
                for (const Note& n : voice.second)
                    weights[n.pitchClass] += n.steps;
        int tonic = -1;
        bool minor = false;
        EstimateKey(weights, tonic, minor);
        EXPECT_EQ(tonic, t.tonic) << "the loop's notes do not sound in the key it names";
        EXPECT_EQ(minor, t.minor);
        if (!c.intro)
            continue;

        ASSERT_EQ(t.pieces.count(c.intro), 1u);
        double inKey = 0, all = 0;
        for (const std::string& p : t.pieces.at(c.intro))
            for (const auto& voice : t.patterns.at(p))
                for (const Note& n : voice.second) {
                    all += n.steps;
                    inKey += InScale(n.pitchClass, t.tonic, t.minor) ? n.steps : 0;
                }
        EXPECT_GE(inKey, 0.9 * all) << "the intro strays from the loop's key";
        const std::vector<Note>& bass = t.patterns.at(t.pieces.at(c.intro).back()).at("bass");
        ASSERT_FALSE(bass.empty());
        const int degree = (bass.back().pitchClass - t.tonic + 12) % 12;
        EXPECT_TRUE(degree == 0 || degree == 7) << "the intro's bass ends on neither tonic nor dominant";

        Decoded intro, loop;
        ASSERT_TRUE(Load("Data/Music.pak", c.intro, intro));
        ASSERT_TRUE(Load("Data/Music.pak", c.loop, loop));
        const double bar = BarSeconds(t);
        const double bars = intro.Seconds() / bar;
        EXPECT_NEAR(bars, std::round(bars), 0.01 / bar) << "the loop would not start on the beat";
        const size_t s = static_cast<size_t>(kRate);
        EXPECT_NEAR(RmsDb(intro, intro.left.size() - s, intro.left.size()), RmsDb(loop, 0, s), 6.0)
            << "the intro and its loop differ in level";
    }
}

} // namespace
