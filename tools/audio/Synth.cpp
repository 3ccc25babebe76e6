// Oscillators, envelopes and filters of one tone; the step grid; echo, reverb, loop wrapping and levels.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Rendering adds this much room after the last step or layer. AddTone stops at the end of the
// buffer, so whatever rings on for longer is cut off.
constexpr double kTailSeconds = 4.0; // longest ring-out of a note, its echoes and the reverb

// Band-limiting correction of a hard edge at phase 0 (polynomial BLEP).
double PolyBlep(double phase, double dt)
{
    // Just after the wrap the correction climbs from -1 to 0 within one sample step, and just
    // before the wrap from 0 to 1. Subtracted from a saw, it pulls both sides of the jump to 0.
    // With dt 0.01 and phase 0.005, x is 0.5 and the result -0.25. The phase must already be
    // wrapped into 0..1.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Topology-preserving state-variable filter; stays stable while its cutoff moves.
struct Svf {
    // ic1 and ic2 carry the signal from sample to sample, while the rest are coefficients from
    // Set. With the defaults g and a1 to a3 at zero the low-pass output stays 0, so Set has to
    // come before the first Run.
    double ic1 = 0, ic2 = 0, g = 0, k = 1.4, a1 = 0, a2 = 0, a3 = 0;

    void Set(double hz, double q)
    {
        // The tangent below runs to infinity at half the sample rate, so the cutoff is held under
        // that. This also catches an envelope that pushes the cutoff too high or below zero.
        hz = std::clamp(hz, 20.0, kSampleRate * 0.45);
        g = std::tan(kPi * hz / kSampleRate);
        k = 1.0 / std::max(q, 0.5);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns the low-pass output; hp receives the high-pass one.
    double Run(double x, double& hp)
    {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        hp = x - k * v1 - v2;
        return v2;
    }
};

struct Noise {
    uint32_t state;
    double Next()
    {
        // A linear congruential step that relies on unsigned wrap-around at 32 bits. The top 24
        // bits, divided by 2 to the 23rd, give values from -1 up to just below 1, and the same
        // seed repeats the same noise.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

double Oscillator(const Tone& t, double phase, double dt, double duty, double modPhase, double index)
{
    switch (t.wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * phase);
    case Wave::Fm:
        return std::sin(2 * kPi * phase + index * std::sin(2 * kPi * modPhase));
    case Wave::Tri:
        return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    default:
        break;
    }
    // Phase measured from the falling edge, so that it wraps to 0 exactly where the pulse drops.
    // With duty 0.25, phase 0.25 gives 1.0, which the floor turns into 0. The rising edge at phase
    // 0 adds its correction and this one subtracts it.
    double shifted = phase + 1.0 - duty;
    shifted -= std::floor(shifted);
    // Less the mean of a narrow pulse, which would otherwise shift the whole mix off zero.
    return (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt) - (2.0 * duty - 1.0);
}

// Level at a time since the note's start: linear attack, exponential decay towards sustain, then
// release. Attack and release are divisors and must be above 0, which AddTone ensures by its
// minimums.
double Envelope(const Tone& t, double time, double hold, double attack, double release)
{
    auto held = [&](double at) {
        if (at < attack)
            return at / attack;
        if (t.decay <= 0)
            return 1.0;
        return t.sustain + (1.0 - t.sustain) * std::exp(-(at - attack) / t.decay);
    };
    if (time < hold)
        return held(time);
    const double x = std::min((time - hold) / release, 1.0);
    // The release starts from the level reached at the end of the hold, even in mid-attack, so
    // there is no jump. With attack 0.002 and hold 0.001 it starts at 0.5, and halfway through the
    // release a quarter of that is left.
    return held(hold) * (1.0 - x) * (1.0 - x);
}

void FadeEdges(StereoBuffer& b, double inSeconds, double outSeconds)
{
    const size_t n = b.Frames();
    const size_t in = std::min(n, static_cast<size_t>(inSeconds * kSampleRate));
    const size_t out = std::min(n, static_cast<size_t>(outSeconds * kSampleRate));
    for (size_t i = 0; i < in; ++i) {
        // Raised-cosine gain taken at the middle of each sample, so it runs from just above 0 to
        // just below 1. In a buffer shorter than both fades together they overlap and multiply.
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / in));
        b.left[i] *= g;
        b.right[i] *= g;
    }
    for (size_t i = 0; i < out; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * (i + 0.5) / out));
        b.left[n - 1 - i] *= g;
        b.right[n - 1 - i] *= g;
    }
}

void Scale(StereoBuffer& b, float gain)
{
    for (size_t i = 0; i < b.Frames(); ++i) {
        b.left[i] *= gain;
        b.right[i] *= gain;
    }
}

// Ping-pong echo of the mono send: the first repeat on the left, the next on the right, and so on.
void AddEcho(const std::vector<float>& send, const Song& song, StereoBuffer& out)
{
    // The delay in frames is also the length of both lines: each slot is read before it is
    // overwritten, so a value comes back exactly one delay later. At 120 beats per minute, 0.75
    // beats are 0.375 seconds.
    const size_t delay = static_cast<size_t>(song.echo.beats * 60.0 / song.tempo * kSampleRate);
    if (delay == 0)
        return;
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    Svf damp;
    damp.Set(song.echo.cutoff, 0.7);
    const float fb = static_cast<float>(song.echo.feedback);
    // Spread 1 puts each repeat wholly on its own side; spread 0 gives both sides half of it.
    const float near = static_cast<float>(0.5 + 0.5 * song.echo.spread);
    const float far = 1.0f - near;
    size_t at = 0;
    for (size_t i = 0; i < send.size(); ++i) {
        const float yL = lineL[at], yR = lineR[at];
        double hp = 0;
        // The send enters the left line only, and each line feeds the other. With feedback 0.3 the
        // repeats come at 1, 0.3 and 0.09 of the send, before damping. The filter sits on the way
        // from right to left, so it acts once per round trip of two repeats.
        lineL[at] = send[i] + fb * static_cast<float>(damp.Run(yR, hp));
        lineR[at] = fb * yL;
        out.left[i] += near * yL + far * yR;
        out.right[i] += near * yR + far * yL;
        at = at + 1 == delay ? 0 : at + 1;
    }
}

// A small Schroeder-Moorer reverb: eight damped combs and four allpasses per side.
class Reverb {
  public:
    Reverb(const ReverbSpec& spec, int spread)
    {
        static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int passes[4] = {556, 441, 341, 225};
        for (int c : combs)
            comb.push_back(Line(c + spread));
        for (int p : passes)
            pass.push_back(Line(p + spread));
        // Size 0..1 maps to a feedback of 0.7 to 0.98, kept below 1 so that the combs die away.
        // The default 0.7 gives 0.896.
        feedback = static_cast<float>(0.7 + 0.28 * spec.size);
        damp = static_cast<float>(0.4 * spec.damp);
    }
    float Run(float x)
    {
        float sum = 0;
        for (Line& c : comb) {
            const float y = c.buf[c.at];
            // A one-pole low-pass inside the loop: each pass round the comb loses more treble than
            // bass, so the tail darkens as it fades.
            c.store = y * (1 - damp) + c.store * damp;
            c.buf[c.at] = x + c.store * feedback;
            c.at = c.at + 1 == c.buf.size() ? 0 : c.at + 1;
            sum += y;
        }
        // The allpasses run one after another on the summed combs and smear the echoes into a
        // denser tail.
        for (Line& p : pass) {
            const float b = p.buf[p.at];
            p.buf[p.at] = sum + b * 0.5f;
            p.at = p.at + 1 == p.buf.size() ? 0 : p.at + 1;
            sum = b - sum;
        }
        return sum;
    }

  private:
    struct Line {
        explicit Line(int n) : buf(static_cast<size_t>(n), 0.0f) {}
        std::vector<float> buf;
        size_t at = 0;
        float store = 0;
    };
    std::vector<Line> comb, pass;
    float feedback = 0.84f, damp = 0.2f;
};

void AddReverb(const std::vector<float>& send, const ReverbSpec& spec, StereoBuffer& out)
{
    // The right side's lines are 23 samples longer, so the same mono send gives two differing
    // tails. Width 1 keeps them apart; width 0 mixes both equally into each side.
    Reverb l(spec, 0), r(spec, 23);
    const float wet = 0.05f; // the combs sum eight lines at high feedback
    const float w1 = static_cast<float>(0.5 + 0.5 * spec.width), w2 = 1.0f - w1;
    for (size_t i = 0; i < send.size(); ++i) {
        const float a = l.Run(send[i]) * wet, b = r.Run(send[i]) * wet;
        out.left[i] += w1 * a + w2 * b;
        out.right[i] += w1 * b + w2 * a;
    }
}

bool AnySend(const std::vector<float>& send)
{
    return std::any_of(send.begin(), send.end(), [](float v) { return v != 0.0f; });
}

// The name must be that of an existing pattern, as the result of the lookup is used directly. Two
// bars of 4 beats with 4 steps each make 32 steps.
int PatternSteps(const Song& song, const std::string& name)
{
    return song.FindPattern(name)->bars * song.StepsPerBar();
}

} // namespace

float StereoBuffer::Peak() const
{
    float p = 0;
    for (size_t i = 0; i < Frames(); ++i)
        p = std::max({p, std::fabs(left[i]), std::fabs(right[i])});
    return p;
}

// All three buffers have the same length, so AddTone can use one frame index, bounded by the dry
// buffer, for them all.
Mixer::Mixer(size_t frames)
{
    dry.Resize(frames);
    echoSend.assign(frames, 0.0f);
    reverbSend.assign(frames, 0.0f);
}

// Renders one tone and adds it to the dry mix and both sends. Pitch and hold come from the
// arguments, not from the tone's own freq0, freq1 and length, so notes and layers share this path.
// Both frequencies must be above 0, since their ratio goes through a logarithm even for a linear
// sweep.
void Mixer::AddTone(const Tone& t, double startSec, double freq0, double freq1, double holdSec,
                    double velocity, uint32_t seed)
{
    const double attack = std::max(t.attack, 0.001); // no tone starts with a click
    const double release = std::max(t.release, 0.004);
    const size_t first = static_cast<size_t>(std::lround(std::max(startSec, 0.0) * kSampleRate));
    const size_t count = static_cast<size_t>((holdSec + release) * kSampleRate);
    const size_t last = std::min(first + count, dry.Frames());
    // Below 0 the sweep lasts the whole hold; at exactly 0 the tone is at freq1 from its first
    // sample.
    const double sweep = t.sweep >= 0 ? t.sweep : holdSec;
    const double pitchLog = std::log(freq1 / freq0);
    const double cutLog = t.cutoff0 > 0 && t.cutoff1 > 0 ? std::log(t.cutoff1 / t.cutoff0) : 0.0;
    // Half the detune goes to each oscillator, one down and one up, hence 2400 and not 1200: 10
    // cents become 5 each way and the perceived pitch stays centred.
    const double detune = std::pow(2.0, t.detune / 2400.0);
    const double pan = std::clamp(t.pan, -1.0, 1.0);
    // Equal-power panning, scaled so that the centre leaves each side at gain 1. Hard left gives
    // about 1.414 on the left and 0 on the right.
    const float gainL =
        static_cast<float>(std::cos((pan + 1) * kPi / 4) * std::sqrt(2.0) * t.gain * velocity);
    const float gainR =
        static_cast<float>(std::sin((pan + 1) * kPi / 4) * std::sqrt(2.0) * t.gain * velocity);

    Svf low, high;
    Noise noise{seed * 2654435761u + 12345u};
    // The second oscillator starts at another phase, so a detuned pair does not begin in step.
    double phaseA = 0, phaseB = 0.37, modPhase = 0;
    for (size_t i = first; i < last; ++i) {
        const double time = static_cast<double>(i - first) / kSampleRate;
        const double along = sweep > 0 ? std::min(time / sweep, 1.0) : 1.0;
        // The default sweep is even in pitch rather than in Hz: halfway from 440 to 880 it stands
        // at about 622, where a linear one stands at 660.
        double freq = t.linearSweep ? freq0 + (freq1 - freq0) * along : freq0 * std::exp(pitchLog * along);
        if (t.vibrato != 0) {
            // Vibrato fades in over 0.15 seconds once its delay has passed, so the pitch does not
            // jump when it sets in.
            const double onset = std::clamp((time - t.vibratoDelay) / 0.15, 0.0, 1.0);
            freq *= std::exp2(t.vibrato / 12.0 * onset * std::sin(2 * kPi * t.vibratoRate * time));
        }
        const double dtA = freq / detune / kSampleRate, dtB = freq * detune / kSampleRate;
        const double heldShare = holdSec > 0 ? std::min(time / holdSec, 1.0) : 1.0;
        const double duty = t.duty0 + (t.duty1 - t.duty0) * heldShare;
        const double index =
            t.index1 + (t.index0 - t.index1) * std::exp(-time / std::max(t.indexDecay, 1e-4));

        double v = 0;
        if (t.wave == Wave::Noise) {
            v = noise.Next();
        } else {
            v = Oscillator(t, phaseA, dtA, duty, modPhase, index);
            if (t.detune != 0)
                v = 0.5 * (v + Oscillator(t, phaseB, dtB, duty, modPhase, index));
        }
        phaseA += dtA;
        phaseA -= std::floor(phaseA);
        phaseB += dtB;
        phaseB -= std::floor(phaseB);
        modPhase += dtA * t.modRatio;
        modPhase -= std::floor(modPhase);

        // Coefficients are renewed every 8 samples to save the tangent. Counting from the tone's
        // first sample makes sure they are set before the filters first run.
        if ((i - first) % 8 == 0) {
            if (t.cutoff0 > 0) {
                const double span = holdSec + release;
                // The cutoff glides evenly in pitch over hold and release together, and stays at
                // cutoff0 when cutoff1 is 0. From 2000 to 500 Hz it passes 1000 halfway. The
                // decaying part on top scales with velocity, so harder notes start brighter.
                const double cut = t.cutoff0 * std::exp(cutLog * std::min(time / span, 1.0)) +
                                   t.filterEnv * velocity * std::exp(-time / std::max(t.filterDecay, 1e-4));
                low.Set(cut, t.resonance);
            }
            if (t.highpass > 0)
                high.Set(t.highpass, 0.7);
        }
        double hp = 0;
        if (t.cutoff0 > 0)
            v = low.Run(v, hp);
        if (t.highpass > 0) {
            high.Run(v, hp);
            v = hp;
        }
        double amp = Envelope(t, time, holdSec, attack, release);
        if (t.tremolo > 0)
            amp *= 1.0 - t.tremolo * (0.5 + 0.5 * std::sin(2 * kPi * t.tremoloRate * time));
        const float s = static_cast<float>(v * amp);
        dry.left[i] += s * gainL;
        dry.right[i] += s * gainR;
        // The sends are mono and taken before panning, but follow gain and velocity, so a quieter
        // note also echoes more quietly.
        echoSend[i] += static_cast<float>(s * t.echo * t.gain * velocity);
        reverbSend[i] += static_cast<float>(s * t.reverb * t.gain * velocity);
    }
}

// Places the patterns end to end from startSec and returns the time at which the last one ends.
// Pattern names, voice indices and drum names must all exist; an unknown drum makes the map's at
// throw.
double Mixer::AddPatterns(const AudioSource& src, const Song& song, const std::vector<std::string>& patterns,
                          double startSec)
{
    const double stepSec = song.StepSeconds();
    double at = startSec;
    for (const std::string& name : patterns) {
        const Pattern& p = *song.FindPattern(name);
        for (const Event& e : p.events) {
            const Voice& v = song.voices[static_cast<size_t>(e.voice)];
            // Odd steps, counted within the pattern, start late while the hold stays the same. At
            // 120 beats per minute and 4 steps per beat a step is 0.125 seconds, so swing 0.2
            // delays them by 25 ms.
            const double swing = e.step % 2 == 1 ? song.swing * stepSec : 0.0;
            const double start = at + e.step * stepSec + swing;
            const double hold = e.steps * stepSec * v.tone.gate;
            const double bend = std::exp2(v.tone.bend / 12.0);
            // A bent note starts off pitch and glides to f over the tone's sweep. Each note takes
            // a new seed, so repeated noise notes differ.
            for (double f : e.freqs)
                AddTone(v.tone, start, f * bend, f, hold, e.velocity, seedCounter++);
            for (const std::string& d : e.drums)
                for (Tone layer : src.drums.at(d)) {
                    // The layer is a copy, so the kit voice can shift it without changing the
                    // shared drum. Gain multiplies, pan and sends add up, and the layer's own
                    // length counts, not the steps of the event.
                    layer.gain *= v.tone.gain;
                    layer.pan = std::clamp(layer.pan + v.tone.pan, -1.0, 1.0);
                    layer.echo += v.tone.echo;
                    layer.reverb += v.tone.reverb;
                    AddTone(layer, start + layer.start, layer.freq0, layer.freq1, layer.length, e.velocity,
                            seedCounter++);
                }
        }
        at += p.bars * song.StepsPerBar() * stepSec;
    }
    return at;
}

StereoBuffer Mixer::Finish(const Song& song)
{
    // Works on a copy, leaving the dry mix as it was. Echo and reverb each read their own send, so
    // echoes get no reverb.
    StereoBuffer out = dry;
    if (AnySend(echoSend))
        AddEcho(echoSend, song, out);
    if (AnySend(reverbSend))
        AddReverb(reverbSend, song.reverb, out);
    return out;
}

double PieceSeconds(const Song& song, const Piece& p)
{
    int steps = 0;
    for (const std::string& name : p.patterns)
        steps += PatternSteps(song, name);
    return steps * song.StepSeconds();
}

// Renders each piece with room for its tail, folds or drops that tail, fades the edges and only
// then measures the peak. Levels are set last, because they need the loudest sample of all pieces.
std::vector<StereoBuffer> RenderPieces(const AudioSource& src)
{
    std::vector<StereoBuffer> out;
    float peak = 0;
    for (const Piece& p : src.song.pieces) {
        const size_t frames = static_cast<size_t>(std::lround(PieceSeconds(src.song, p) * kSampleRate));
        Mixer mix(frames + static_cast<size_t>(kTailSeconds * kSampleRate));
        mix.AddPatterns(src, src.song, p.patterns, 0.0);
        StereoBuffer b = mix.Finish(src.song);
        if (p.loop) {
            // What rings past the end sounds again over the start, as it does when the loop repeats.
            for (size_t i = frames; i < b.Frames(); ++i) {
                // The modulo lets a tail longer than the loop wrap several times: a 1.5 second
                // loop takes its 4 second tail in three passes. Reads lie past frames and writes
                // before it, so nothing is added twice.
                b.left[i % frames] += b.left[i];
                b.right[i % frames] += b.right[i];
            }
        }
        b.left.resize(frames);
        b.right.resize(frames);
        // The game restarts a piece a mixer buffer after it ends; short fades keep that gap from clicking.
        FadeEdges(b, 0.002, p.loop ? 0.002 : 0.008);
        peak = std::max(peak, b.Peak());
        out.push_back(std::move(b));
    }
    // One gain for all pieces keeps their loudness relative to each other. At -3 dB the loudest
    // sample lands near 0.708; if all is silent, the division is skipped.
    if (peak > 0)
        for (StereoBuffer& b : out)
            Scale(b, static_cast<float>(std::pow(10.0, src.song.peakDb / 20) / peak));
    return out;
}

StereoBuffer RenderEffect(const AudioSource& src, const Effect& e)
{
    double end = 0;
    for (const Tone& t : e.tones)
        end = std::max(end, t.start + t.length + std::max(t.release, 0.004));
    // The song must hold at least one pattern, even when the effect consists of layers alone.
    const Pattern& notes = e.song.patterns.front();
    end = std::max(end, notes.bars * e.song.StepsPerBar() * e.song.StepSeconds());
    Mixer mix(static_cast<size_t>((end + kTailSeconds) * kSampleRate));
    uint32_t seed = 7;
    for (const Tone& t : e.tones)
        mix.AddTone(t, t.start, t.freq0, t.freq1, t.length, 1.0, seed++);
    mix.AddPatterns(src, e.song, {notes.name}, 0.0);
    StereoBuffer b = mix.Finish(e.song);

    // A silent effect returns here at full length, as there is no peak to trim against or divide
    // by.
    const float peak = b.Peak();
    if (peak <= 0)
        return b;
    // Cut what follows the last sound above -50 dB of the peak; the fade hides the rest.
    size_t last = b.Frames();
    while (last > 1 && std::fabs(b.left[last - 1]) < peak * 0.00316f &&
           std::fabs(b.right[last - 1]) < peak * 0.00316f)
        --last;
    b.left.resize(last);
    b.right.resize(last);
    FadeEdges(b, 0.001, 0.005);
    // The peak is measured again because the fades may have lowered it. A common peak of -3 dB and
    // a level of -6 give -9 dB, about 0.355.
    Scale(b, static_cast<float>(std::pow(10.0, (src.effectPeakDb + e.levelDb) / 20) / b.Peak()));
    return b;
}
