/*
 * Reads an instrument's lines into a Recipe through tables that pair each keyword with the
 * function reading its arguments. ReadRecipeLine takes a line as a property if its first word
 * names one, and otherwise as a layer to append. The lines may come in any order, so FinishRecipe
 * has to run after the last of them to check how they fit together.
 */
#include "tools/module/recipe_reader.h"

#include <algorithm>
#include <array>

namespace score {
namespace {

constexpr double MaxMs = 10000;
constexpr double MaxHz = 20000;
constexpr double MinHz = 1;
constexpr int MaxCycle = 4096;
constexpr int MaxLoopCycles = 256;
constexpr double Percent = 100;

// A single frequency gives a constant sweep, with both ends equal and no duration; "400 to 100 in
// 50" falls from 400 to 100 Hz in 50 ms. The minimum of 1 Hz keeps 0 free to mean that no sweep
// was given.
Sweep ReadSweep(Words& words) {
    Sweep sweep;
    sweep.from = sweep.to = words.Number(MinHz, MaxHz);
    if (words.Take("to")) {
        sweep.to = words.Number(MinHz, MaxHz);
        if (!words.Take("in")) words.Fail();
        sweep.ms = words.Number(0, MaxMs);
    }
    return sweep;
}

struct Attribute {
    const char* word;
    void (*read)(Words&, Layer&);
};

// Each function takes just its own arguments and leaves the next attribute's name for ReadLayer.
constexpr Attribute Attributes[] = {
    {"level", [](Words& w, Layer& l) { l.level = w.Number(0, Percent) / Percent; }},
    {"pitch", [](Words& w, Layer& l) { l.pitch = ReadSweep(w); }},
    {"lowpass", [](Words& w, Layer& l) { l.lowpass = ReadSweep(w); }},
    {"highpass", [](Words& w, Layer& l) { l.highpass = ReadSweep(w); }},
    {"envelope",
     [](Words& w, Layer& l) {
         l.envelope.attackMs = w.Number(0, MaxMs);
         l.envelope.decayMs = w.Number(0, MaxMs);
         // The sustain level may be left out. TakeNumber then leaves the next attribute's name in
         // place, and the layer decays to silence.
         l.envelope.sustain = w.TakeNumber(0, Percent).value_or(0) / Percent;
     }},
    {"detune", [](Words& w, Layer& l) { l.detune = w.Integer(-MaxLoopCycles / 2, MaxLoopCycles / 2); }},
};

constexpr const char* LayerUsage =
    "WAVE [WIDTH%] [level %] [pitch HZ [to HZ in MS]] [lowpass HZ [to HZ in MS]] "
    "[highpass HZ [to HZ in MS]] [envelope ATTACK DECAY [SUSTAIN%]] [detune CYCLES]";

struct WaveName {
    const char* word;
    Wave wave;
};

constexpr WaveName Waves[] = {{"sine", Wave::Sine},     {"triangle", Wave::Triangle},
                              {"saw", Wave::Saw},       {"square", Wave::Square},
                              {"pulse", Wave::Pulse},   {"noise", Wave::Noise}};

// Returns null for an unknown word, which IsRecipeLine uses as its test.
const WaveName* FindWave(const std::string& word) {
    for (const WaveName& name : Waves)
        if (word == name.word) return &name;
    return nullptr;
}

void ReadLayer(const Line& line, Recipe& recipe) {
    Words words(line, LayerUsage, 0);
    Layer layer;
    layer.line = line.number;
    // The result is used without a null test, so the line must have passed IsRecipeLine.
    layer.wave = FindWave(words.Next())->wave;
    // A pulse must state its width right after the wave's name. The range of 1 to 99 percent
    // leaves out a wave that stays at one level; 25 becomes 0.25.
    if (layer.wave == Wave::Pulse) layer.pulseWidth = words.Number(1, Percent - 1) / Percent;
    // Attributes may come in any order, and a repeated one replaces the earlier value.
    while (!words.Done()) {
        const std::string word = words.Next();
        const auto attribute = std::ranges::find_if(Attributes, [&](const Attribute& a) { return word == a.word; });
        if (attribute == std::end(Attributes)) line.Fail("unknown layer attribute '" + word + "'");
        attribute->read(words, layer);
    }
    recipe.layers.push_back(layer);
}

struct Property {
    const char* word;
    const char* usage;
    void (*read)(Words&, Recipe&);
};

constexpr Property Properties[] = {
    {"note", "note NOTE", [](Words& w, Recipe& r) { r.note = w.Note(); }},
    {"top", "top NOTE", [](Words& w, Recipe& r) { r.top = w.Note(); }},
    {"length", "length MILLISECONDS", [](Words& w, Recipe& r) { r.lengthMs = w.Number(1, MaxMs); }},
    {"volume", "volume 0-64", [](Words& w, Recipe& r) { r.volume = uint8_t(w.Integer(0, mod::MaxVolume)); }},
    {"cycle", "cycle SAMPLES (even)",
     [](Words& w, Recipe& r) {
         r.cycle = w.Integer(2, MaxCycle);
         // The range check lets odd numbers through, so evenness is tested separately.
         if (r.cycle % 2) w.Fail();
     }},
    {"loop", "loop CYCLES", [](Words& w, Recipe& r) { r.loopCycles = w.Integer(1, MaxLoopCycles); }},
};

const Property* FindProperty(const std::string& word) {
    for (const Property& property : Properties)
        if (word == property.word) return &property;
    return nullptr;
}

}  // namespace

bool IsRecipeLine(const Line& line) { return FindProperty(line.words[0]) || FindWave(line.words[0]); }

void ReadRecipeLine(const Line& line, Recipe& recipe) {
    const Property* property = FindProperty(line.words[0]);
    if (!property) return ReadLayer(line, recipe);
    Words words(line, property->usage);
    property->read(words, recipe);
    // Turns down leftover words, such as the second note in "note C-2 D-2".
    words.End();
}

// Takes a field still at its default as not given. This works because the readers cannot produce
// those defaults: a length is at least 1 ms and a cycle at least 2 samples.
void FinishRecipe(Recipe& recipe, const std::string& file) {
    const auto fail = [&](int line, const std::string& what) { throw ScoreError(file, line, what); };
    if (recipe.note == NoNote) fail(recipe.line, "the instrument needs a note");
    if (recipe.lengthMs == 0) fail(recipe.line, "the instrument needs a length");
    if (recipe.layers.empty()) fail(recipe.line, "the instrument needs a layer");
    if (recipe.loopCycles > 0 && recipe.cycle == 0) fail(recipe.line, "a loop needs a cycle");
    for (const Layer& layer : recipe.layers) {
        const bool tone = layer.wave != Wave::Noise;
        // This check and the next give a tone exactly one source of pitch: the instrument's cycle
        // or the layer's own sweep.
        if (tone && recipe.cycle > 0 && layer.pitch.from > 0)
            fail(layer.line, "the pitch of an instrument with a cycle comes from its cycle");
        if (tone && recipe.cycle == 0 && layer.pitch.from == 0)
            fail(layer.line, "a tone needs a pitch, or its instrument a cycle");
        if (!tone && recipe.loopCycles > 0) fail(layer.line, "noise cannot loop");
        // Detune counts extra cycles over the loop, so without a loop it has no length to refer
        // to.
        if (layer.detune != 0 && recipe.loopCycles == 0) fail(layer.line, "detune needs a loop");
    }
    // FirstFault compares notes with `top`; left at NoNote, which is -1, it would rule out every
    // note.
    if (recipe.top == NoNote) recipe.top = recipe.note;
}

}  // namespace score
