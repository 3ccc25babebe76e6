// Parser of the sound sources: line statements, blocks closed by "end", "key=value" parameters.
#include "AudioSource.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Parses sound source files into an AudioSource of drums, effects, patterns and pieces. Parser
// reads line by line: outside a block, Statement handles a line, and inside one BlockStatement
// does, until "end". The helpers turn words into numbers, ranges, tones and events, and report bad
// input by throwing a Fault. ReadFile puts file and line in front of the text once, and
// LoadAudioSource turns the exception into a false result. Names are resolved as they are met, so
// drums, voices and patterns have to be defined before the lines that use them.
struct Fault {
    std::string text;
    bool located = false; // already carries its file and line
};

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Empty parts are kept, so "k++h" gives "k", "" and "h" and the caller can refuse the gap. There
// is at least one part even for empty text, which lets ParseRange read ends[0] without a check.
std::vector<std::string> SplitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

double ParseNumber(const std::string& text)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The number has to fill the whole text, so "12x" is refused. Empty text is tested separately
    // because strtod then stops on the terminator too.
    if (text.empty() || *end != '\0')
        throw Fault{"not a number: \"" + text + "\""};
    return v;
}

int ParseCount(const std::string& text, int low, int high)
{
    const double v = ParseNumber(text);
    // Working on the double accepts "4.0" as 4, and the range is checked before the conversion to
    // int, which has no defined result for a value that does not fit. NaN fails the first
    // comparison.
    if (v != std::floor(v) || v < low || v > high)
        throw Fault{"expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                    ": \"" + text + "\""};
    return static_cast<int>(v);
}

// A frequency in Hz or a note name.
double ParsePitch(const std::string& text)
{
    // NoteFrequency answers -1 for anything that is no note name, so "440" goes on to ParseNumber
    // while "A4" gives 440 directly.
    const double hz = NoteFrequency(text);
    return hz > 0 ? hz : ParseNumber(text);
}

// "a" or "a>b": a value held or swept.
void ParseRange(const std::string& text, double& from, double& to, bool pitch)
{
    const std::vector<std::string> ends = SplitOn(text, '>');
    if (ends.size() > 2)
        throw Fault{"expected \"a\" or \"a>b\": \"" + text + "\""};
    // Without a '>' both ends get the same value, which means no sweep: "A4>A5" gives 440 and 880,
    // "A4" gives 440 twice.
    from = pitch ? ParsePitch(ends[0]) : ParseNumber(ends[0]);
    to = ends.size() == 2 ? (pitch ? ParsePitch(ends[1]) : ParseNumber(ends[1])) : from;
}

// Sets one parameter of a tone. Keys that take a single number go through a table of member
// pointers; the others are handled one by one, since they take names or ranges.
void SetToneParam(Tone& t, const std::string& key, const std::string& value)
{
    struct Plain {
        const char* key;
        double Tone::*field;
    };
    static const Plain plain[] = {
        {"sweep", &Tone::sweep},
        {"bend", &Tone::bend},
        {"t", &Tone::start},
        {"len", &Tone::length},
        {"attack", &Tone::attack},
        {"decay", &Tone::decay},
        {"sustain", &Tone::sustain},
        {"release", &Tone::release},
        {"detune", &Tone::detune},
        {"mod", &Tone::modRatio},
        {"idecay", &Tone::indexDecay},
        {"q", &Tone::resonance},
        {"fenv", &Tone::filterEnv},
        {"fdecay", &Tone::filterDecay},
        {"hp", &Tone::highpass},
        {"vib", &Tone::vibrato},
        {"vibrate", &Tone::vibratoRate},
        {"vibdelay", &Tone::vibratoDelay},
        {"trem", &Tone::tremolo},
        {"tremrate", &Tone::tremoloRate},
        {"gain", &Tone::gain},
        {"pan", &Tone::pan},
        {"echo", &Tone::echo},
        {"reverb", &Tone::reverb},
        {"gate", &Tone::gate},
    };
    for (const Plain& p : plain)
        if (key == p.key) {
            t.*p.field = ParseNumber(value);
            return;
        }
    if (key == "wave") {
        // The position in this list is cast to Wave, so the names have to stay in the order of
        // that enum, and the loop bound has to follow their number.
        static const char* const waves[] = {"sine", "tri", "saw", "pulse", "noise", "fm"};
        for (int i = 0; i < 6; ++i)
            if (value == waves[i]) {
                t.wave = static_cast<Wave>(i);
                return;
            }
        throw Fault{"unknown wave \"" + value + "\""};
    }
    if (key == "curve") {
        if (value != "exp" && value != "lin")
            throw Fault{"curve is exp or lin"};
        t.linearSweep = value == "lin";
    } else if (key == "freq")
        ParseRange(value, t.freq0, t.freq1, true);
    else if (key == "duty")
        ParseRange(value, t.duty0, t.duty1, false);
    else if (key == "index")
        ParseRange(value, t.index0, t.index1, false);
    else if (key == "cutoff")
        ParseRange(value, t.cutoff0, t.cutoff1, false);
    else
        throw Fault{"unknown parameter \"" + key + "\""};
}

// Applies "key=value" words from words[first] on.
template <class Setter> void ForEachParam(const std::vector<std::string>& words, size_t first, Setter set)
{
    for (size_t i = first; i < words.size(); ++i) {
        // Splits at the first '='. A word such as "gain=" passes an empty value on, which the
        // setters then refuse as a number or a name.
        const size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw Fault{"expected key=value: \"" + words[i] + "\""};
        set(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
}

Tone ParseTone(const std::vector<std::string>& words, size_t first, const Tone& base)
{
    Tone t = base;
    ForEachParam(words, first, [&](const std::string& k, const std::string& v) { SetToneParam(t, k, v); });
    // Checked after all parameters are in, so their order on the line does not matter and the
    // defaults taken from base are covered as well.
    if (t.freq0 <= 0 || t.freq1 <= 0 || t.length < 0 || t.attack < 0 || t.release < 0)
        throw Fault{"frequencies must be above 0 and times not below 0"};
    return t;
}

// Keeps the state of the parse across lines and included files. While a block is open, tones, song
// and pattern say where its lines go. They may point into lists that grow when an effect or
// pattern is opened; that cannot happen inside a block, because blocks do not nest and "include"
// is not accepted there.
class Parser {
  public:
    explicit Parser(AudioSource& out) : src(out) {}

    void ReadFile(const std::string& path, int depth);

  private:
    // The kind of block decides which lines are allowed: a drum takes tones, a pattern takes voice
    // lines, an effect takes both and song settings of its own.
    enum class Block { None, Drum, Effect, Pattern };

    AudioSource& src;
    Block block = Block::None;
    std::string blockName;
    std::vector<Tone>* tones = nullptr; // the open drum's or effect's layers
    Song* song = nullptr;               // the open effect's song, or the source's
    Pattern* pattern = nullptr;
    std::map<int, int> voiceSteps; // steps written per voice in the open pattern

    void Statement(const std::vector<std::string>& w, const std::string& line, const std::string& dir,
                   int depth);
    void BlockStatement(const std::vector<std::string>& w, const std::string& line);
    bool SongSetting(const std::vector<std::string>& w, Song& s);
    void OpenPattern(Song& s, const std::string& name, int bars);
    void ClosePattern(bool exactBars);
    void VoiceLine(const std::string& line);
    void AddPiece(const std::vector<std::string>& w, bool loop);
};

// Reads one file and calls itself through Statement for "include". The parse state belongs to the
// Parser and not to the file, so definitions carry over in both directions.
void Parser::ReadFile(const std::string& path, int depth)
{
    // Ends a chain of files that include each other. The outermost file has depth 0, so up to nine
    // may be open at once.
    if (depth > 8)
        throw Fault{"includes nest too deep"};
    std::ifstream in(path);
    if (!in)
        throw Fault{"cannot open " + path};
    const size_t slash = path.find_last_of('/');
    // Keeps the slash, so that an include is found relative to the file that names it:
    // "a/b/main.txt" gives "a/b/". A bare file name gives an empty prefix.
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // A comment starts at a '#' that begins a word; inside a word it is a sharp (F#4).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        const std::vector<std::string> w = SplitWords(line);
        if (w.empty())
            continue;
        try {
            Statement(w, line, dir, depth);
        } catch (const Fault& f) {
            // A fault from an included file passes through the ReadFile of each file above it; the
            // flag keeps the innermost place and stops the outer ones from adding theirs. An
            // include that cannot be opened has no place yet and gets the line of the include
            // statement.
            if (f.located)
                throw;
            throw Fault{path + ":" + std::to_string(n) + ": " + f.text, true};
        }
    }
    // An included file may leave a block open for the including one to finish, so the check waits
    // for the end of the outermost file.
    if (depth == 0 && block != Block::None)
        throw Fault{path + ": block \"" + blockName + "\" is not closed with end"};
}

// Acts on a line outside any block. A known word with the wrong number of arguments matches no
// branch and ends as an unknown statement.
void Parser::Statement(const std::vector<std::string>& w, const std::string& line, const std::string& dir,
                       int depth)
{
    if (block != Block::None) {
        BlockStatement(w, line);
        return;
    }
    const std::string& op = w[0];
    if (op == "include" && w.size() == 2) {
        ReadFile(dir + w[1], depth + 1);
    } else if (op == "drum" && w.size() == 2) {
        block = Block::Drum;
        blockName = w[1];
        tones = &src.drums[w[1]];
        // A drum defined again starts empty, so the later definition replaces the earlier one
        // instead of adding layers to it.
        tones->clear();
    } else if (op == "effect" && w.size() >= 2) {
        if (w[1].size() > 31)
            throw Fault{"member names have at most 31 characters"};
        src.effects.push_back(Effect{});
        Effect& e = src.effects.back();
        e.member = w[1];
        ForEachParam(w, 2, [&](const std::string& k, const std::string& v) {
            if (k != "level")
                throw Fault{"an effect takes only level=dB"};
            e.levelDb = ParseNumber(v);
        });
        // Set before OpenPattern, which turns the block into a pattern block if none is open yet.
        block = Block::Effect;
        blockName = w[1];
        tones = &e.tones;
        song = &e.song;
        // An effect's notes are a pattern in its own song. The 0 bars are a placeholder until
        // ClosePattern works out the length.
        OpenPattern(e.song, "notes", 0);
    } else if (op == "effects") {
        ForEachParam(w, 1, [&](const std::string& k, const std::string& v) {
            if (k != "peak")
                throw Fault{"effects takes only peak=dB"};
            src.effectPeakDb = ParseNumber(v);
        });
    } else if (op == "pattern" && w.size() == 3 && w[2].rfind("bars=", 0) == 0) {
        song = &src.song;
        OpenPattern(src.song, w[1], ParseCount(w[2].substr(5), 1, 256));
    } else if ((op == "intro" || op == "loop") && w.size() >= 4 && w[2] == "=") {
        AddPiece(w, op == "loop");
    } else if (!SongSetting(w, src.song)) {
        throw Fault{"unknown statement \"" + op + "\""};
    }
}

void Parser::BlockStatement(const std::vector<std::string>& w, const std::string& line)
{
    if (w[0] == "end" && w.size() == 1) {
        if (block == Block::Pattern)
            ClosePattern(true);
        if (block == Block::Effect) {
            // Rests make no events, so an effect with nothing but rests and no tone is refused
            // here too.
            if (tones->empty() && pattern->events.empty())
                throw Fault{"effect \"" + blockName + "\" makes no sound"};
            ClosePattern(false);
        }
        block = Block::None;
        // With this null, a "tone" line in a later pattern block is refused.
        tones = nullptr;
        return;
    }
    if (w[0] == "tone" && tones) {
        tones->push_back(ParseTone(w, 1, Tone{}));
        return;
    }
    // Gives an effect its own tempo, voices and echo. In a pattern block the same words are
    // refused, as a pattern uses the settings of the source's song.
    if (block == Block::Effect && SongSetting(w, *song))
        return;
    // The colon has to touch the voice name, and a space has to follow it: "lead: C4" is read,
    // "lead : C4" is not. The raw line is passed on because VoiceLine splits it at the colon
    // itself.
    if (block != Block::Drum && w[0].back() == ':') {
        VoiceLine(line);
        return;
    }
    throw Fault{"unexpected \"" + w[0] + "\" in block \"" + blockName + "\""};
}

// Applies a setting to the source's song or to an effect's. False means that the line is no
// setting, which leaves the message to the caller; a setting with a bad value throws.
bool Parser::SongSetting(const std::vector<std::string>& w, Song& s)
{
    const std::string& op = w[0];
    if (op == "tempo" && w.size() == 2) {
        s.tempo = ParseNumber(w[1]);
        if (s.tempo < 20 || s.tempo > 400)
            throw Fault{"tempo is 20 to 400 beats per minute"};
    } else if (op == "steps" && w.size() == 2) {
        s.stepsPerBeat = ParseCount(w[1], 1, 16);
    } else if (op == "beats" && w.size() == 2) {
        s.beatsPerBar = ParseCount(w[1], 1, 16);
    } else if (op == "swing" && w.size() == 2) {
        s.swing = ParseNumber(w[1]);
    } else if (op == "key" && w.size() == 3) {
        // Adding an octave turns the key into a full note name, so NoteFrequency can check it:
        // "F#" is tested as "F#4".
        if (NoteFrequency(w[1] + "4") <= 0 || (w[2] != "major" && w[2] != "minor"))
            throw Fault{"key is a note name and major or minor"};
        s.key = w[1] + " " + w[2];
    } else if (op == "voice" && w.size() >= 2) {
        for (const Voice& v : s.voices)
            if (v.name == w[1])
                throw Fault{"voice \"" + w[1] + "\" is defined twice"};
        Voice v;
        v.name = w[1];
        // The word "kit" moves the parameters along by one: in "voice d kit gain=0.5" they start
        // at word 3, without it at word 2.
        v.kit = w.size() >= 3 && w[2] == "kit";
        v.tone = ParseTone(w, v.kit ? 3 : 2, Tone{});
        s.voices.push_back(v);
    } else if (op == "echo") {
        ForEachParam(w, 1, [&](const std::string& k, const std::string& v) {
            // Picks the field for the key, so that one assignment serves all four. Keys that are
            // not given keep their values.
            double* const f = k == "beats"      ? &s.echo.beats
                              : k == "feedback" ? &s.echo.feedback
                              : k == "cutoff"   ? &s.echo.cutoff
                              : k == "spread"   ? &s.echo.spread
                                                : nullptr;
            if (!f)
                throw Fault{"echo takes beats, feedback, cutoff and spread"};
            *f = ParseNumber(v);
        });
        // Looks at the settings as they stand after the whole line, not at each word, so values
        // kept from before are checked too.
        if (s.echo.feedback < 0 || s.echo.feedback > 0.9 || s.echo.beats <= 0)
            throw Fault{"echo feedback is 0 to 0.9 and its time above 0"};
    } else if (op == "reverb") {
        ForEachParam(w, 1, [&](const std::string& k, const std::string& v) {
            double* const f = k == "size"    ? &s.reverb.size
                              : k == "damp"  ? &s.reverb.damp
                              : k == "width" ? &s.reverb.width
                                             : nullptr;
            if (!f)
                throw Fault{"reverb takes size, damp and width"};
            *f = ParseNumber(v);
        });
        if (s.reverb.size < 0 || s.reverb.size > 0.95)
            throw Fault{"reverb size is 0 to 0.95"};
    } else if (op == "master") {
        ForEachParam(w, 1, [&](const std::string& k, const std::string& v) {
            if (k == "peak")
                s.peakDb = ParseNumber(v);
            else if (k == "quality")
                s.quality = ParseNumber(v);
            else
                throw Fault{"master takes peak and quality"};
        });
    } else {
        return false;
    }
    return true;
}

void Parser::OpenPattern(Song& s, const std::string& name, int bars)
{
    // Names have to be unique within one song. Each effect brings a song of its own, which is why
    // they can all use "notes".
    if (s.FindPattern(name))
        throw Fault{"pattern \"" + name + "\" is defined twice"};
    s.patterns.push_back(Pattern{});
    pattern = &s.patterns.back();
    pattern->name = name;
    pattern->bars = bars;
    voiceSteps.clear();
    if (block == Block::None) {
        block = Block::Pattern;
        blockName = name;
    }
}

// Checks or sets the pattern's length from the steps its voices wrote. A pattern has to be filled
// exactly: 2 bars of 16 steps ask for 32 from each voice that has a line, while a voice without a
// line is simply silent. An effect is as long as its longest voice.
void Parser::ClosePattern(bool exactBars)
{
    const int want = pattern->bars * song->StepsPerBar();
    int longest = 0;
    for (const auto& vs : voiceSteps) {
        if (exactBars && vs.second != want)
            throw Fault{"voice \"" + song->voices[vs.first].name + "\" has " + std::to_string(vs.second) +
                        " steps in pattern \"" + pattern->name + "\", not " + std::to_string(want)};
        longest = std::max(longest, vs.second);
    }
    if (!exactBars)
        pattern->bars = (longest + song->StepsPerBar() - 1) / song->StepsPerBar();
    pattern = nullptr;
}

// Unrolls "tok*N" and "( tok tok )*N", which may nest.
std::vector<std::string> ExpandRepeats(const std::vector<std::string>& words)
{
    // A stack of word lists, with the line itself at the bottom and one more list for each open
    // group. In "( k . )*2 s" the group collects "k ." on top, ")" takes it off and adds it twice
    // to the list below, and the result is "k . k . s".
    std::vector<std::vector<std::string>> open(1);
    for (const std::string& w : words) {
        const size_t star = w.rfind('*');
        // The count is what follows the last '*', so "C4:2*3" repeats the token "C4:2" three
        // times.
        const int times = star == std::string::npos ? 1 : ParseCount(w.substr(star + 1), 1, 256);
        const std::string tok = w.substr(0, star);
        if (tok == "(") {
            if (star != std::string::npos)
                throw Fault{"a group opens with \"(\" alone"};
            open.emplace_back();
            continue;
        }
        std::vector<std::string> unit{tok};
        if (tok == ")") {
            if (open.size() < 2)
                throw Fault{"\")\" without \"(\""};
            unit = open.back();
            open.pop_back();
        }
        for (int i = 0; i < times; ++i)
            open.back().insert(open.back().end(), unit.begin(), unit.end());
    }
    if (open.size() != 1)
        throw Fault{"\"(\" without \")\""};
    return open.front();
}

// "name: token token | token ..." where a token is r, ., a note or chord (C4+E4) or drums (k+h),
// optionally followed by :steps and ! (accent) or ? (soft); repeats as ExpandRepeats reads them.
void Parser::VoiceLine(const std::string& line)
{
    // The first colon ends the name; those further on belong to token lengths.
    const size_t colon = line.find(':');
    // A line that starts with its colon has no name, and at() then throws out_of_range, which
    // LoadAudioSource turns into a message.
    const std::string name = SplitWords(line.substr(0, colon)).at(0);
    int voice = -1;
    for (size_t i = 0; i < song->voices.size(); ++i)
        if (song->voices[i].name == name)
            voice = static_cast<int>(i);
    if (voice < 0)
        throw Fault{"no voice \"" + name + "\""};
    const Voice& v = song->voices[voice];
    // A reference into the map, starting at 0 for a voice not yet written. A second line of the
    // same voice therefore goes on where the first one stopped.
    int& at = voiceSteps[voice];
    for (std::string tok : ExpandRepeats(SplitWords(line.substr(colon + 1)))) {
        if (tok == "|") {
            // Bar lines take no time and serve as a check: the steps written so far have to be a
            // multiple of the bar length, so a miscounted bar is reported where it happens.
            if (at % song->StepsPerBar() != 0)
                throw Fault{"bar line after step " + std::to_string(at) + " of voice \"" + name + "\""};
            continue;
        }
        // For "C4+E4:2!" the '!' gives velocity 1.0, ":2" gives 2 steps, and the rest splits into
        // two frequencies of a single event.
        Event e;
        e.voice = voice;
        e.step = at;
        auto takeAccent = [&]() {
            if (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
                e.velocity = tok.back() == '!' ? 1.0 : 0.55;
                tok.pop_back();
            }
        };
        takeAccent();
        const size_t len = tok.find(':');
        if (len != std::string::npos) {
            e.steps = ParseCount(tok.substr(len + 1), 1, 4096);
            tok.erase(len);
        }
        takeAccent(); // "h?:2" as well as "h:2?"
        if (tok.empty())
            throw Fault{"empty token in voice \"" + name + "\""};
        // The position moves on before rests are sorted out, so a rest takes up its steps without
        // leaving an event.
        at += e.steps;
        if (tok == "r" || tok == ".")
            continue;
        // In a kit the items are drum names, otherwise notes. An empty item, as in "C4+", is
        // refused either way unless a drum has that name.
        for (const std::string& item : SplitOn(tok, '+')) {
            if (v.kit) {
                if (!src.drums.count(item))
                    throw Fault{"no drum \"" + item + "\""};
                e.drums.push_back(item);
            } else {
                const double hz = NoteFrequency(item);
                if (hz <= 0)
                    throw Fault{"not a note: \"" + item + "\""};
                e.freqs.push_back(hz);
            }
        }
        pattern->events.push_back(e);
    }
}

void Parser::AddPiece(const std::vector<std::string>& w, bool loop)
{
    if (w[1].size() > 31)
        throw Fault{"member names have at most 31 characters"};
    Piece p;
    p.member = w[1];
    p.loop = loop;
    // The patterns start after the "=", at word 3, and Statement has made sure that there is at
    // least one. Names are stored, not pointers, so patterns added later do not disturb a piece.
    for (size_t i = 3; i < w.size(); ++i) {
        if (!src.song.FindPattern(w[i]))
            throw Fault{"no pattern \"" + w[i] + "\""};
        p.patterns.push_back(w[i]);
    }
    src.song.pieces.push_back(p);
}

} // namespace

// Gives null when no pattern has the name; OpenPattern relies on that to keep names unique,
// AddPiece to refuse an unknown one.
const Pattern* Song::FindPattern(const std::string& name) const
{
    for (const Pattern& p : patterns)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Equal temperament with A4 at 440 Hz, and -1 for what is not a note. "F#4" starts at 5 semitones
// above C, the sharp makes it 6, the MIDI number is 12 * 5 + 6 = 66, and 440 * 2^(-3/12) is about
// 370 Hz.
double NoteFrequency(const std::string& name)
{
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2)
        return -1;
    // Clearing this bit turns an ASCII small letter into its capital, so "c4" and "C4" are the
    // same note.
    const char c = static_cast<char>(name[0] & ~0x20);
    if (c < 'A' || c > 'G')
        return -1;
    int semis = letters[c - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i)
        semis += name[i] == '#' ? 1 : -1;
    // Exactly one character, the octave digit 0 to 8, may be left after the accidentals. The
    // length is tested first, which keeps name[i] within the string.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return -1;
    const int midi = 12 * (name[i] - '0' + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// On failure error holds the message and out keeps whatever was read before the faulty line, so a
// caller should drop it.
bool LoadAudioSource(const std::string& path, AudioSource& out, std::string& error)
{
    try {
        Parser(out).ReadFile(path, 0);
    } catch (const Fault& f) {
        error = f.text;
        return false;
    } catch (const std::out_of_range&) {
        error = path + ": a voice line needs a name before its colon";
        return false;
    }
    return true;
}
