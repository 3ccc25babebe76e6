// The default sound data: every effect and piece of music decodes through the game's own path (pack,
// file-window stream, Mix_LoadWAV_RW) with sensible length and level; loops close seamlessly; each
// intro ends in its loop's key and on a bar line of its tempo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "frame/PackManager.h"
#include "frame/rwops.h"
#include "support/Mixer.h"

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
class AudioData : public ::testing::Test {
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

const EffectCase kEffects[] = {
    {"sndJump.wav", 0.08, 0.4, Pitch::Rising},       {"sndEnemy.wav", 0.05, 0.4, Pitch::Falling},
    {"sndCannon.wav", 0.2, 1.0, Pitch::Any},         {"sndWater.wav", 0.15, 0.8, Pitch::Any},
    {"sndHit.wav", 0.1, 0.6, Pitch::Falling},        {"sndCoin.wav", 0.1, 0.6, Pitch::Rising},
    {"sndCheck.wav", 0.3, 1.5, Pitch::Any},          {"sndLC.wav", 0.5, 2.5, Pitch::Any},
    {"sndSelect.wav", 0.03, 0.25, Pitch::Any},       {"sndBack.wav", 0.02, 0.2, Pitch::Any},
    {"sndLevelCompleted.wav", 1.5, 6.0, Pitch::Any}, {"sndGameOver.wav", 1.5, 7.0, Pitch::Any},
    {"sndGameWon.wav", 2.0, 8.0, Pitch::Any},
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

TEST_F(AudioData, MissingMemberGivesNoChunk)
{
    Decoded d;
    EXPECT_FALSE(Load("Data/Sound.pak", "sndNothing.wav", d));
    EXPECT_FALSE(Load("Data/NoSuch.pak", "sndJump.wav", d));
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
};

const TuneCase kTunes[] = {
    {"menu.tune", nullptr, "Menu.ogg"},
    {"track1.tune", "MusicStart1.ogg", "Music1.ogg"},
    {"track2.tune", "MusicStart2.ogg", "Music2.ogg"},
    {"track3.tune", "MusicStart3.ogg", "Music3.ogg"},
};

TuneSource ReadTuneCase(const TuneCase& c)
{
    return ReadTune(std::string(PELMO_SOURCE_DIR) + "/data/audio/" + c.source);
}

void ExpectMusicMember(const Decoded& d, bool loop)
{
    EXPECT_GE(d.Seconds(), loop ? 20.0 : 1.0);
    EXPECT_LE(d.Seconds(), loop ? 60.0 : 20.0);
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
            ExpectMusicMember(d, member == c.loop);
        }
    }
}

// Level of 20 ms windows, so that a seam is judged against the music's own ups and downs.
std::vector<double> Envelope(const Decoded& d)
{
    const size_t w = static_cast<size_t>(0.02 * kRate);
    std::vector<double> env;
    for (size_t at = 0; at + w <= d.left.size(); at += w)
        env.push_back(std::max(RmsDb(d, at, at + w), -80.0));
    return env;
}

TEST_F(AudioData, EachLoopEndMeetsItsStart)
{
    for (const TuneCase& c : kTunes) {
        SCOPED_TRACE(c.loop);
        Decoded d;
        ASSERT_TRUE(Load("Data/Music.pak", c.loop, d));
        const std::vector<double> env = Envelope(d);
        ASSERT_GT(env.size(), 100u);
        double largest = 0;
        for (size_t i = 1; i < env.size(); ++i)
            largest = std::max(largest, std::fabs(env[i] - env[i - 1]));
        // The window before the end against the one after the start: no bigger a jump than the music
        // itself makes anywhere (a downbeat after a rest), so the seam is not heard as one.
        EXPECT_LE(std::fabs(env.back() - env.front()), largest);
        // Over a quarter second either side the level carries on, and the loop never falls silent.
        const size_t q = static_cast<size_t>(0.25 * kRate), n = d.left.size();
        EXPECT_NEAR(RmsDb(d, n - q, n), RmsDb(d, 0, q), 6.0);
        EXPECT_GT(*std::min_element(env.begin() + 1, env.end() - 1), -60.0);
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
        const double bar = 60.0 / t.tempo * t.beatsPerBar;
        const double bars = intro.Seconds() / bar;
        EXPECT_NEAR(bars, std::round(bars), 0.01 / bar) << "the loop would not start on the beat";
        const size_t s = static_cast<size_t>(kRate);
        EXPECT_NEAR(RmsDb(intro, intro.left.size() - s, intro.left.size()), RmsDb(loop, 0, s), 6.0)
            << "the intro and its loop differ in level";
    }
}

} // namespace
