// The text sources of the game's sound: effects made of tone layers or short note sequences, and tunes
// written as note patterns. data/audio/README.md describes the language.
#pragma once

#include <map>
#include <string>
#include <vector>

// One sounding layer: an oscillator with pitch, filter and amplitude envelopes. An instrument is a Tone
// whose pitch each note sets; an effect or a drum is a list of Tones placed in time.
enum class Wave { Sine, Tri, Saw, Pulse, Noise, Fm };

struct Tone {
    Wave wave = Wave::Sine;
    double freq0 = 440, freq1 = 440; // Hz, swept from freq0 to freq1 over sweep seconds
    bool linearSweep = false;
    double sweep = -1;   // seconds; below 0 means the whole length
    double bend = 0;     // semitones above the note at its start (instruments only)
    double start = 0;    // seconds, for layers of an effect or a drum
    double length = 0.2; // seconds held before the release (layers); notes set it
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01; // seconds, level 0..1
    double duty0 = 0.5, duty1 = 0.5;
    double detune = 0;                                             // cents between two oscillators
    double modRatio = 1, index0 = 0, index1 = 0, indexDecay = 0.2; // fm
    double cutoff0 = 0, cutoff1 = 0;                               // Hz low-pass, 0 = open
    double resonance = 0.7;
    double filterEnv = 0, filterDecay = 0.1;               // Hz added at the start, decaying
    double highpass = 0;                                   // Hz, 0 = none
    double vibrato = 0, vibratoRate = 5, vibratoDelay = 0; // semitones, Hz, seconds
    double tremolo = 0, tremoloRate = 4;                   // depth 0..1, Hz
    double gain = 1, pan = 0;                              // linear, -1 left to 1 right
    double echo = 0, reverb = 0;                           // send levels
    double gate = 1;                                       // share of a note's steps held before its release
};

// One hit of the step grid: a note or chord of a voice, or a drum of a kit voice.
struct Event {
    int voice = 0;
    int step = 0;              // from the start of its pattern
    int steps = 1;             // length on the grid
    std::vector<double> freqs; // Hz; empty for drums
    std::vector<std::string> drums;
    double velocity = 0.8;
};

struct Voice {
    std::string name;
    bool kit = false; // plays drums by name instead of pitches
    Tone tone;
};

struct Pattern {
    std::string name;
    int bars = 1;
    std::vector<Event> events;
};

// A rendered member: an intro played once or a loop repeated (which wraps its tails round to its start).
struct Piece {
    std::string member;
    bool loop = false;
    std::vector<std::string> patterns;
};

struct EchoSpec {
    double beats = 0.75, feedback = 0.3, cutoff = 3000, spread = 1;
};

struct ReverbSpec {
    double size = 0.7, damp = 0.4, width = 1;
};

// Tempo, grid and the voices, patterns and pieces of a tune or of a jingle.
struct Song {
    double tempo = 120; // beats per minute
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    double swing = 0; // share of a step that every second step is delayed
    std::string key = "C major";
    std::vector<Voice> voices;
    std::vector<Pattern> patterns;
    std::vector<Piece> pieces;
    EchoSpec echo;
    ReverbSpec reverb;
    double peakDb = -3;   // level the loudest sample of the rendered members is set to
    double quality = 0.1; // vorbis, -0.1 to 1

    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
    const Pattern* FindPattern(const std::string& name) const;
};

// A WAV member: tone layers, and optionally a note sequence on the song's grid (its one pattern "notes").
struct Effect {
    std::string member;
    std::vector<Tone> tones;
    Song song;
    double levelDb = 0; // added to the common effect peak
};

struct AudioSource {
    std::map<std::string, std::vector<Tone>> drums;
    std::vector<Effect> effects;
    Song song;
    double effectPeakDb = -3;
};

// Reads a source file (and what it includes); on a fault returns false with "file:line: message" in error.
bool LoadAudioSource(const std::string& path, AudioSource& out, std::string& error);

// Hz of a note name such as "A4", "C#5" or "Eb3"; below 0 when it is not one.
double NoteFrequency(const std::string& name);
