// Level, brightness and chord roots, for the sections mode of pelmo_audio.
#include "Analysis.h"

#include <algorithm>
#include <cmath>

namespace {

// Reduces sound and patterns to figures and short strings that can be compared as text.
// MeasureSpan works on rendered samples and gives levels in decibels and a brightness in Hz;
// BarRoots and VoicesOf work on the parsed notes and need no rendering. Nothing is kept between
// calls.
constexpr double kPi = 3.14159265358979323846;

double Decibels(double v)
{
    // Zero has no logarithm and gets a floor of -120; 1.0 gives 0 dB and 0.5 about -6.
    return v > 0 ? 20.0 * std::log10(v) : -120.0;
}

std::string PitchName(double hz)
{
    static const char* const names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    const long midi = std::lround(69 + 12 * std::log2(hz / 440.0));
    // The second modulo keeps the index in range below MIDI note 0, where % gives a negative
    // remainder: -1 becomes 11, a B.
    return names[((midi % 12) + 12) % 12];
}

} // namespace

Measure MeasureSpan(const StereoBuffer& b, size_t from, size_t to)
{
    Measure m;
    to = std::min(to, b.Frames());
    // Brightness needs at least one step between two frames; a shorter span returns the defaults.
    if (to <= from + 1)
        return m;
    double power = 0, change = 0, peak = 0;
    for (size_t i = from; i < to; ++i) {
        power += 0.5 * (b.left[i] * b.left[i] + b.right[i] * b.right[i]);
        peak = std::max(
            {peak, static_cast<double>(std::fabs(b.left[i])), static_cast<double>(std::fabs(b.right[i]))});
        if (i > from) {
            const double dl = b.left[i] - b.left[i - 1], dr = b.right[i] - b.right[i - 1];
            change += 0.5 * (dl * dl + dr * dr);
        }
    }
    m.rmsDb = Decibels(std::sqrt(power / (to - from)));
    m.peakDb = Decibels(peak);
    if (power > 0) {
        // A sine of angular step w changes by 2(1 - cos w) of its power per sample.
        const double ratio = std::min(change / (to - from - 1) / (power / (to - from)), 4.0);
        m.brightnessHz = std::acos(1.0 - ratio / 2) * kSampleRate / (2 * kPi);
    }
    return m;
}

std::string BarRoots(const Song& song, const Pattern& p)
{
    std::string roots;
    for (int bar = 0; bar < p.bars; ++bar) {
        const int at = bar * song.StepsPerBar();
        double lowest = 0;
        // A note held over the bar line counts as well: with 16 steps to the bar, one at step 12
        // lasting 8 steps covers step 16. Drum hits carry no frequencies and drop out.
        for (const Event& e : p.events)
            if (e.step <= at && at < e.step + e.steps)
                for (double f : e.freqs)
                    lowest = lowest > 0 ? std::min(lowest, f) : f;
        roots += (roots.empty() ? "" : " ") + (lowest > 0 ? PitchName(lowest) : std::string("-"));
    }
    return roots;
}

std::string VoicesOf(const Song& song, const Pattern& p)
{
    std::string names;
    for (size_t v = 0; v < song.voices.size(); ++v) {
        // An event refers to its voice by index, so looping over the voices gives each name once,
        // however many notes it plays.
        const bool plays = std::any_of(p.events.begin(), p.events.end(),
                                       [v](const Event& e) { return e.voice == static_cast<int>(v); });
        if (plays)
            names += (names.empty() ? "" : " ") + song.voices[v].name;
    }
    return names;
}
