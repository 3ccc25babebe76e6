// pelmo_audio: renders the game's sound effects (WAV) and music (Ogg Vorbis) from their text sources.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Analysis.h"
#include "AudioFile.h"
#include "AudioSource.h"
#include "Synth.h"

namespace {

const char kUsage[] =
    "usage: pelmo_audio build SOURCE OUTDIR         render every member of SOURCE into OUTDIR\n"
    "       pelmo_audio wav SOURCE OUT.wav MEMBER... render members one after another, to listen\n"
    "       pelmo_audio list SOURCE                 members with length, peak and loudness\n"
    "       pelmo_audio sections SOURCE MEMBER      each pattern of a piece: level, brightness, roots\n";

// Every member of a source, rendered, in source order: effects first, then the song's pieces.
struct Rendered {
    // Also the file name: Build joins it to the output directory unchanged, and the other modes
    // look members up by comparing it exactly.
    std::string member;
    StereoBuffer sound;
    // Chooses the encoder in Build: Ogg for the song's pieces, WAV for effects. The other modes
    // ignore it.
    bool music = false;
};

// Renders everything on each call, whatever the caller needs, so callers call it once and search
// or walk the result.
std::vector<Rendered> RenderAll(const AudioSource& src)
{
    std::vector<Rendered> out;
    for (const Effect& e : src.effects)
        out.push_back({e.member, RenderEffect(src, e), false});
    std::vector<StereoBuffer> pieces = RenderPieces(src);
    // RenderPieces returns the buffers in the song's order, so index i pairs each one with its
    // member name. The buffer is moved because a piece can hold millions of samples.
    for (size_t i = 0; i < pieces.size(); ++i)
        out.push_back({src.song.pieces[i].member, std::move(pieces[i]), true});
    return out;
}

// Converts an amplitude, not a power, hence the factor 20: 1.0 gives 0 dB and 0.5 about -6 dB.
// Silence has no logarithm, so zero is shown as -120.
double Decibels(double v)
{
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

// All sounds are rendered before the first file is written. The first failed write ends the run
// with 1, and files written before it stay in place.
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

// Joins the members in the order of the arguments with no gap between them, and a name may be
// repeated. The result is a WAV even for music. An unknown name stops the run before anything is
// written.
int Listen(const AudioSource& src, const std::string& path, const std::vector<std::string>& members)
{
    const std::vector<Rendered> all = RenderAll(src);
    StereoBuffer joined;
    for (const std::string& m : members) {
        const Rendered* found = nullptr;
        // The scan has no break, so if two members shared a name the last one would be taken.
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
        // Each frame adds the mean power of its two channels. A full-scale constant on the left
        // with a silent right gives 0.5 per frame, so an rms of 0.707, or about -3 dB.
        for (size_t i = 0; i < r.sound.Frames(); ++i)
            sum += 0.5 * (r.sound.left[i] * r.sound.left[i] + r.sound.right[i] * r.sound.right[i]);
        // An empty sound would divide by zero here, so it counts as silence.
        const double rms = r.sound.Frames() ? std::sqrt(sum / r.sound.Frames()) : 0.0;
        std::printf("%-24s %7.3f s  peak %6.1f dB  rms %6.1f dB  %s\n", r.member.c_str(),
                    static_cast<double>(r.sound.Frames()) / kSampleRate, Decibels(r.sound.Peak()),
                    Decibels(rms), r.sound.IsMono() ? "mono" : "stereo");
    }
    return 0;
}

// Leaves the line open, so the caller must end it: PieceSections appends roots and voices first,
// the other calls just a newline.
void PrintMeasure(const char* what, double from, double to, const Measure& m)
{
    std::printf("%-10s %7.3f - %7.3f s  rms %6.1f dB  peak %6.1f dB  brightness %5.0f Hz", what, from, to,
                m.rmsDb, m.peakDb, m.brightnessHz);
}

// An effect as a whole and its last tenth of a second, which shows whether it dies away or is cut off.
int EffectSections(const AudioSource& src, const Effect& e)
{
    const StereoBuffer b = RenderEffect(src, e);
    const size_t tenth = kSampleRate / 10, n = b.Frames();
    const double seconds = static_cast<double>(n) / kSampleRate;
    PrintMeasure("whole", 0, seconds, MeasureSpan(b, 0, n));
    std::printf("\n");
    // n is unsigned, so an effect shorter than 4410 frames must not have the tenth subtracted, as
    // the result would wrap to a huge start. Such an effect is measured from frame 0.
    PrintMeasure("last 0.1 s", seconds - 0.1, seconds, MeasureSpan(b, n > tenth ? n - tenth : 0, n));
    std::printf("\n");
    return 0;
}

// One line per pattern of a piece, then for a loop the tenth of a second either side of its seam.
int PieceSections(const AudioSource& src, size_t index)
{
    const Piece& piece = src.song.pieces[index];
    // All pieces are rendered to get one, since they are normalised together; rendered alone, this
    // piece could show levels other than those of the built file.
    const StereoBuffer b = RenderPieces(src)[index];
    const double step = src.song.StepSeconds();
    double at = 0;
    for (const std::string& name : piece.patterns) {
        const Pattern& p = *src.song.FindPattern(name);
        // Times follow the grid, not the sound: 4 bars of 16 steps at 0.125 s last 8 s, so a
        // pattern starting at 8 s ends at 16 s, which is frame 705600.
        const double end = at + p.bars * src.song.StepsPerBar() * step;
        PrintMeasure(
            name.c_str(), at, end,
            MeasureSpan(b, static_cast<size_t>(at * kSampleRate), static_cast<size_t>(end * kSampleRate)));
        std::printf("  roots %s  voices %s\n", BarRoots(src.song, p).c_str(), VoicesOf(src.song, p).c_str());
        at = end;
    }
    // After the loop above, at holds the grid length of the whole piece, which labels the end of
    // the seam.
    if (piece.loop) {
        const size_t tenth = kSampleRate / 10, n = b.Frames();
        PrintMeasure("seam end", at - 0.1, at, MeasureSpan(b, n - tenth, n));
        std::printf("\n");
        PrintMeasure("seam start", 0, 0.1, MeasureSpan(b, 0, tenth));
        std::printf("\n");
    }
    return 0;
}

// Effects are searched before pieces and the first match wins, so an effect would hide a piece of
// the same name.
int Sections(const AudioSource& src, const std::string& member)
{
    for (const Effect& e : src.effects)
        if (e.member == member)
            return EffectSections(src, e);
    for (size_t i = 0; i < src.song.pieces.size(); ++i)
        if (src.song.pieces[i].member == member)
            return PieceSections(src, i);
    std::fprintf(stderr, "pelmo_audio: no member %s\n", member.c_str());
    return 1;
}

} // namespace

// Returns 0 on success, 1 when loading, lookup or writing fails, and 2 for wrong usage.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string mode = argv[1];
    AudioSource src;
    std::string error;
    // The source is loaded before the mode is looked at, so a bad source is reported even when the
    // mode is unknown too.
    if (!LoadAudioSource(argv[2], src, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (mode == "build" && argc == 4)
        return Build(src, argv[3]);
    // At least one member must follow the output path, hence five arguments or more. A mode with
    // the wrong number of arguments matches no branch and falls through to the usage text.
    if (mode == "wav" && argc >= 5)
        return Listen(src, argv[3], std::vector<std::string>(argv + 4, argv + argc));
    if (mode == "list" && argc == 3)
        return List(src);
    if (mode == "sections" && argc == 4)
        return Sections(src, argv[3]);
    std::fputs(kUsage, stderr);
    return 2;
}
