// pelmo_audio: renders the game's sound effects (WAV) and music (Ogg Vorbis) from their text sources.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "AudioSource.h"
#include "Synth.h"

namespace {

const char kUsage[] =
    "usage: pelmo_audio build SOURCE OUTDIR         render every member of SOURCE into OUTDIR\n"
    "       pelmo_audio wav SOURCE OUT.wav MEMBER... render members one after another, to listen\n"
    "       pelmo_audio list SOURCE                 members with length, peak and loudness\n";

// Every member of a source, rendered, in source order: effects first, then the song's pieces.
struct Rendered {
    std::string member;
    StereoBuffer sound;
    bool music = false;
};

std::vector<Rendered> RenderAll(const AudioSource& src)
{
    std::vector<Rendered> out;
    for (const Effect& e : src.effects)
        out.push_back({e.member, RenderEffect(src, e), false});
    std::vector<StereoBuffer> pieces = RenderPieces(src);
    for (size_t i = 0; i < pieces.size(); ++i)
        out.push_back({src.song.pieces[i].member, std::move(pieces[i]), true});
    return out;
}

double Decibels(double v)
{
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

int Build(const AudioSource& src, const std::string& dir)
{
    for (const Rendered& r : RenderAll(src)) {
        const std::string path = dir + "/" + r.member;
        const bool ok = r.music ? WriteOgg(path, r.sound, src.song.quality) : WriteWav(path, r.sound);
        if (!ok) {
            std::fprintf(stderr, "pelmo_audio: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int Listen(const AudioSource& src, const std::string& path, const std::vector<std::string>& members)
{
    const std::vector<Rendered> all = RenderAll(src);
    StereoBuffer joined;
    for (const std::string& m : members) {
        const Rendered* found = nullptr;
        for (const Rendered& r : all)
            if (r.member == m)
                found = &r;
        if (!found) {
            std::fprintf(stderr, "pelmo_audio: no member %s\n", m.c_str());
            return 1;
        }
        joined.left.insert(joined.left.end(), found->sound.left.begin(), found->sound.left.end());
        joined.right.insert(joined.right.end(), found->sound.right.begin(), found->sound.right.end());
    }
    if (!WriteWav(path, joined)) {
        std::fprintf(stderr, "pelmo_audio: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int List(const AudioSource& src)
{
    for (const Rendered& r : RenderAll(src)) {
        double sum = 0;
        for (size_t i = 0; i < r.sound.Frames(); ++i)
            sum += 0.5 * (r.sound.left[i] * r.sound.left[i] + r.sound.right[i] * r.sound.right[i]);
        const double rms = r.sound.Frames() ? std::sqrt(sum / r.sound.Frames()) : 0.0;
        std::printf("%-24s %7.3f s  peak %6.1f dB  rms %6.1f dB  %s\n", r.member.c_str(),
                    static_cast<double>(r.sound.Frames()) / kSampleRate, Decibels(r.sound.Peak()),
                    Decibels(rms), r.sound.IsMono() ? "mono" : "stereo");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string mode = argv[1];
    AudioSource src;
    std::string error;
    if (!LoadAudioSource(argv[2], src, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (mode == "build" && argc == 4)
        return Build(src, argv[3]);
    if (mode == "wav" && argc >= 5)
        return Listen(src, argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (mode == "list" && argc == 3)
        return List(src);
    std::fputs(kUsage, stderr);
    return 2;
}
