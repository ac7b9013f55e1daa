// Speech (festival, us_slt voice), effects and tunes (sox), all encoded by lame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ArtKit.h"
#include "Pack.h"

namespace assetgen {

namespace {

using Args = std::vector<std::string>;

// A nonzero exit status from any tool stops the whole build with an exception. The message joins
// the arguments with spaces and no quoting, so it shows what ran but may need quotes before it is
// pasted into a shell.
void mustRun(const Args& argv, const std::string& log) {
    if (run(argv, log) != 0) {
        std::string cmd;
        for (const auto& a : argv) cmd += a + " ";
        throw std::runtime_error("failed: " + cmd + "(see " + log + ")");
    }
}

// Fixed notation with four decimals, since the tools take their numbers as text: 0.035 becomes
// "0.0350". Durations are therefore rounded to a tenth of a millisecond.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// ------------------------------------------------------------------ speech

struct Utterance {
    std::string out;        // pack path, e.g. "audio/correct_1_1_1.mp3"
    std::string text;       // what the voice says
    // Counts the padding added in finishSpeech, because the cut comes after the pad.
    double maxSeconds = 0;  // 0: no limit
    double pitchCents = 0;  // the pets speak a little higher
    double rate = 1.0;      // speaking rate of the voice: below 1 is slower
};

// Makes a Scheme string literal: quotes and backslashes get a backslash, and a newline becomes a
// space. The text say "hi" comes out as "say \"hi\"". File paths go through it too, not just
// spoken text.
std::string schemeString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

// RMS and peak of a wav in dB, read from sox's stats.
void levels(const std::string& wav, const std::string& log, double& rms, double& peak) {
    // Figures left by an earlier run must not be read as this one's, so the old file goes first.
    std::remove(log.c_str());
    mustRun({"sox", wav, "-n", "stats"}, log);
    std::ifstream in(log);
    std::string line;
    // These defaults stand if the stats lines are not found. They make the gain in finishSpeech
    // min(-17 + 20, -1 + 1) = 0, so the voice is then left at its own level.
    rms = -20;
    peak = -1;
    while (std::getline(in, line)) {
        // The label is matched at the start of the line and is 10 characters long; stod skips the
        // blanks after it and reads the first number. The peak label below has 9, so a changed
        // label needs a changed offset.
        if (line.rfind("RMS lev dB", 0) == 0) rms = std::stod(line.substr(10));
        if (line.rfind("Pk lev dB", 0) == 0) peak = std::stod(line.substr(9));
    }
}

// Mono at the given bitrate in kbit/s. The mp3's directory must exist already, which makeSounds
// sees to.
void encode(const std::string& wav, const std::string& mp3, int kbps, const std::string& log) {
    mustRun({"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", std::to_string(kbps), wav, mp3}, log);
}

// Trim the silence festival leaves round a word, bring every voice file to the same
// loudness (RMS -17 dB, never a peak above -1 dB), cap its length, encode.
void finishSpeech(const Utterance& u, const std::string& raw, const std::string& work,
                  const std::string& root) {
    // The pack path contains a slash, so its hash serves as a flat file name in the work
    // directory. The number never reaches the pack. Utterances are finished in parallel, so each
    // needs its own out path, or two workers would write the same files.
    std::string base = work + "/" + std::to_string(std::hash<std::string>{}(u.out));
    std::string trimmed = base + "_t.wav", level = base + "_l.wav", log = base + ".log";
    // The silence effect cuts only at the front, so the sound is reversed, cut again and reversed
    // back to trim its end. The -R option keeps sox's random numbers, such as those for dither,
    // the same from run to run.
    Args trim = {"sox",     "-R", raw,    "-r",    "22050",   "-c",      "1", "-b",   "16",    trimmed,
                 "silence", "1",  "0.01", "0.15%", "reverse", "silence", "1", "0.01", "0.15%", "reverse"};
    if (u.pitchCents != 0) {
        trim.insert(trim.end(), {"pitch", num(u.pitchCents)});
    }
    trim.insert(trim.end(), {"rate", "22050"});
    mustRun(trim, log);
    double rms = 0, peak = 0;
    levels(trimmed, base + ".stats", rms, peak);
    // The smaller gain wins, so the peak limit goes before the loudness. With RMS -25 and peak -6
    // the choice is between 8 and 5 dB: 5 is applied, the peak lands on -1 and the RMS stays at
    // -20.
    double gain = std::min(-17 - rms, -1 - peak);
    // The short silence at both ends is added after the trimming, which would otherwise remove it.
    // Where a limit is set, the cut follows and ends in a 0.03 s fade, so that a word cut short
    // does not click.
    Args finish = {"sox", "-R", trimmed, level, "gain", num(gain), "pad", "0.04", "0.1"};
    if (u.maxSeconds > 0)
        finish.insert(finish.end(), {"trim", "0", num(u.maxSeconds), "fade", "0", "-0", "0.03"});
    mustRun(finish, log);
    encode(level, root + "/" + u.out, 48, log);
}

// Works in two passes: festival writes one raw wav per utterance, then finishSpeech turns each
// into its mp3. The second pass reads what the first wrote, so the two cannot be merged into one
// loop over utterances.
void speak(const std::vector<Utterance>& list, const std::string& work, const std::string& root, int jobs) {
    // Festival takes a while to load its voice, so each process reads a batch. The
    // words are spoken a little slower than the voice's habit: children listen for them.
    int batches = std::max(1, std::min<int>(jobs, list.size()));
    // Indexed like the list, so that both passes agree on which raw file belongs to which
    // utterance.
    std::vector<std::string> raws(list.size());
    for (size_t i = 0; i < list.size(); ++i) raws[i] = work + "/speech_" + std::to_string(i) + ".wav";
    parallelFor(batches, jobs, [&](size_t b) {
        std::string script = work + "/speech_" + std::to_string(b) + ".scm";
        std::ostringstream s;
        s << "(voice_cmu_us_slt_arctic_hts)\n";
        // Deals the list out in turn: with 8 batches, batch 2 reads items 2, 10, 18 and so on,
        // which keeps the batches within one item of each other. Each item's rate is appended to
        // the voice's own parameters, not to the current ones, so rates do not pile up within a
        // script.
        for (size_t i = b; i < list.size(); i += batches)
            s << "(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params (list (list "
                 "\"-r\" "
              << num(list[i].rate) << "))))\n"
              << "(utt.save.wave (utt.synth (Utterance Text " << schemeString(list[i].text) << ")) "
              << schemeString(raws[i]) << " 'riff)\n";
        writeText(script, s.str());
        mustRun({"festival", "-b", script}, work + "/speech_" + std::to_string(b) + ".log");
    });
    parallelFor(list.size(), jobs, [&](size_t i) { finishSpeech(list[i], raws[i], work, root); });
}

// ----------------------------------------------------------------- effects

// An effect is made of parts, each one sox synthesis chain; the parts are played
// one after the other, or together when mixed.
struct Effect {
    std::string name;
    // Each part holds sox effect arguments only; makeEffect puts the input, format and output file
    // in front.
    std::vector<Args> parts;
    // Needs at least two parts when true, because sox -m does not accept a single input.
    bool mixed = false;
    // Peak level of the finished effect, since makeEffect normalises to it.
    double gainDb = -3;
};

// One synthesised sound with a 4 ms fade-in against clicks. A frequency such as "1400:700" glides
// from the first to the second, and noise passes an empty one. The extra effects run after the
// fade, in the order given.
Args tone(const std::string& wave, double seconds, const std::string& freq, double fadeOut, Args extra = {}) {
    Args a = {"synth", num(seconds), wave, freq, "fade", "q", "0.004", num(seconds), num(fadeOut)};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

// The name becomes the mp3's file name under audio/. In parts played one after the other, the
// lengths add up: audio_padlock lasts 0.07 + 0.09 + 0.05 + 0.035 = 0.245 s, and its third part, a
// sine at volume 0, is the pause before the last click. The vol values matter only between the
// parts of one effect, as the result is normalised.
std::vector<Effect> effects() {
    return {
        {"audio_button", {tone("sine", 0.05, "1400:700", 0.04)}, false, -4},
        {"audio_select", {tone("sine", 0.14, "660:990", 0.1)}, false, -4},
        {"audio_plop2", {tone("sine", 0.12, "520:170", 0.09)}, false, -3},
        {"audio_paw", {tone("pluck", 0.09, "C6", 0.02), tone("pluck", 0.32, "G6", 0.28)}, false, -3},
        {"audio_splat",
         {tone("brownnoise", 0.34, "", 0.3, {"lowpass", "900", "tremolo", "28", "70"}),
          tone("sine", 0.3, "180:60", 0.25)},
         true,
         -2},
        {"audio_key",
         {tone("sine", 0.06, "C7", 0.03), tone("sine", 0.06, "E7", 0.03), tone("sine", 0.06, "G7", 0.03),
          tone("sine", 0.3, "C8", 0.28, {"tremolo", "18", "40"})},
         false,
         -6},
        {"audio_done",
         {tone("pluck", 0.13, "G5", 0.05), tone("pluck", 0.13, "C6", 0.05), tone("pluck", 0.13, "E6", 0.05),
          tone("pluck", 0.55, "G6", 0.5)},
         false,
         -3},
        {"audio_padlock",
         {tone("brownnoise", 0.07, "", 0.05, {"lowpass", "700"}), tone("sine", 0.09, "320:140", 0.07),
          tone("sine", 0.05, "0", 0.01, {"vol", "0"}),
          tone("whitenoise", 0.035, "", 0.03, {"highpass", "2500"})},
         false,
         -3},
        {"audio_releasePet",
         {tone("pinknoise", 0.7, "", 0.4, {"lowpass", "2500", "vol", "0.35"}),
          tone("sine", 0.7, "350:1500", 0.3, {"vol", "0.5"})},
         true,
         -3},
        {"audio_flap",
         {tone("pinknoise", 0.38, "", 0.3, {"lowpass", "1400"}),
          tone("sine", 0.38, "800:220", 0.3, {"vol", "0.3"})},
         true,
         -4},
        {"audio_flap_wings", {tone("pinknoise", 0.12, "", 0.1, {"bandpass", "1100", "700"})}, false, -4},
        {"audio_score",
         {tone("square", 0.07, "B5", 0.02, {"vol", "0.4"}), tone("square", 0.26, "E6", 0.22, {"vol", "0.4"})},
         false,
         -8},
        {"audio_gameover",
         {tone("triangle", 0.18, "G4", 0.05), tone("triangle", 0.18, "E4", 0.05),
          tone("triangle", 0.5, "C4", 0.45, {"tremolo", "7", "40"})},
         false,
         -3},
        {"audio_star_high", {tone("pluck", 0.5, "C6", 0.45)}, false, -3},
        {"audio_star_higher", {tone("pluck", 0.5, "E6", 0.45)}, false, -3},
        {"audio_star_highest", {tone("pluck", 0.6, "G6", 0.55)}, false, -3},
        {"audio_slide", {tone("pinknoise", 0.28, "", 0.2, {"bandpass", "2200", "1600"})}, false, -4},
        // Applause: three layers of noise, each pulsed at its own clapping rate.
        {"audio_applause",
         {tone("pinknoise", 3.2, "", 1.2, {"highpass", "600", "tremolo", "11", "90", "vol", "0.6"}),
          tone("pinknoise", 3.2, "", 1.0, {"highpass", "900", "tremolo", "15.5", "90", "vol", "0.5"}),
          tone("whitenoise", 3.2, "", 1.4, {"highpass", "1500", "tremolo", "19.3", "95", "vol", "0.3"})},
         true,
         -3},
    };
}

// Renders each part to its own wav, joins them and encodes the result. The parts share one rate,
// width and channel count, which sox needs to join files end to end.
void makeEffect(const Effect& e, const std::string& work, const std::string& root) {
    std::string base = work + "/" + e.name, log = base + ".log";
    Args combine = {"sox", "-R"};
    // Without -m, sox plays its inputs one after the other.
    if (e.mixed) combine.push_back("-m");
    for (size_t i = 0; i < e.parts.size(); ++i) {
        std::string part = base + "_" + std::to_string(i) + ".wav";
        Args a = {"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", part};
        // Drops the empty frequency that tone() leaves for noise; sox would take an empty argument
        // as a parameter.
        for (const auto& arg : e.parts[i])
            if (!arg.empty()) a.push_back(arg);
        mustRun(a, log);
        combine.push_back(part);
    }
    std::string wav = base + ".wav";
    combine.insert(combine.end(), {wav, "gain", "-n", num(e.gainDb)});
    mustRun(combine, log);
    encode(wav, root + "/audio/" + e.name + ".mp3", 64, log);
}

// ------------------------------------------------------------------- tunes

struct Tune {
    std::string name;
    double bpm;
    // Must be a multiple of 8: the melody is written eight bars at a time, while bass and pads
    // follow this number exactly.
    int bars;
    int keyRoot;                   // MIDI note of the key's tonic
    // Repeats when the tune has more bars than entries, and must not be empty, as its size is used
    // as a divisor.
    std::vector<int> progression;  // scale degrees (0-based) of each bar's chord
    // Fixes the whole melody; another seed gives another tune.
    unsigned seed;
    std::string lead;  // sox wave of the melody
    bool ending;       // ends on a held tonic chord
};

// Equal temperament from A4, note 69, at 440 Hz: note 81 gives 880 and note 60 about 261.63.
double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Semitones above the tonic for the seven degrees of a major scale.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};

// The division rounds down for negative degrees too, so d stays within 0 to 6. Degree 9 is octave
// 1, step 2: root + 16. Degree -1 is octave -1, step 6: root - 12 + 11, one semitone below the
// root.
int scaleNote(int root, int degree) {
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    return root + octave * 12 + kMajor[d];
}

// Builds one long sox argument list per voice, renders the five voices to separate files, then
// mixes them. All voices must add up to the same number of beats, or they drift apart or end at
// different times.
void makeTune(const Tune& t, const std::string& work, const std::string& root, int jobs) {
    double beat = 60.0 / t.bpm;
    // The order and number of draws decide the melody. Adding, removing or reordering a call to
    // rnd, even inside a condition, changes every note after it.
    art::Rand rnd(t.seed);
    // Melody: phrases of four bars; the second and fourth phrase of each eight-bar
    // period echo the first with a new ending, which makes it sound composed.
    // Notes are (scale degree above the tonic or -100 for a rest, length in beats).
    auto makePhrase = [&](int bar0) {
        std::vector<std::pair<int, double>> notes;
        for (int b = 0; b < 4; ++b) {
            int chord = t.progression[(bar0 + b) % t.progression.size()];
            double left = 4;
            while (left > 0) {
                // Half a beat comes up 55% of the time, one beat 31.5% and two beats 13.5%.
                // Cutting to what is left fills every bar with exactly four beats; all lengths are
                // multiples of 0.5, so the subtraction is exact and the loop ends at 0.
                double len = rnd.next() < 0.55 ? 0.5 : (rnd.next() < 0.7 ? 1 : 2);
                len = std::min(len, left);
                int tone = chord + 2 * int(rnd.range(0, 3));                            // a chord tone
                if (len == 0.5 && rnd.next() < 0.4) tone += rnd.next() < 0.5 ? 1 : -1;  // passing note
                // A rest cannot open a bar, where left is still 4. The value -100 cannot be
                // mistaken for a note, since the lowest one is a chord degree minus 1.
                if (rnd.next() < 0.08 && left < 4) tone = -100;
                notes.push_back({tone, len});
                left -= len;
            }
        }
        return notes;
    };
    std::vector<std::pair<int, double>> melody;
    for (int bar = 0; bar < t.bars; bar += 8) {
        auto a = makePhrase(bar);
        melody.insert(melody.end(), a.begin(), a.end());
        // Echo of the first phrase; its last bar resolves to the tonic.
        double count = 0;
        for (auto n : a) {
            // Twelve beats are three bars, and as phrases fill their bars exactly, the copy stops
            // on a bar line. The three notes below add 2 + 1 + 1 beats to complete the fourth bar:
            // the upper tonic, the fifth and the tonic.
            if (count >= 12) break;
            melody.push_back(n);
            count += n.second;
        }
        melody.push_back({7, 2});
        melody.push_back({4, 1});
        melody.push_back({0, 1});
    }
    std::map<std::string, Args> voices;
    // Appends one note as a sox effects chain of its own. The ":" ends the chain, and the next one
    // continues in the same output file, so the notes follow each other in time.
    auto note = [&](Args& v, const std::string& wave, int midi, double beats, double vol) {
        double sec = beats * beat;
        // A rest still has to take up its time, so it is a silent tone of the same length.
        if (midi < 0) {
            v.insert(v.end(), {"synth", num(sec), "sine", "1", "vol", "0", ":"});
            return;
        }
        v.insert(v.end(), {"synth", num(sec), wave, num(midiHz(midi)), "fade", "q", "0.01", num(sec),
                           num(std::min(sec * 0.7, 0.6)), "vol", num(vol), ":"});
    };
    // References into a std::map stay valid when further keys are added, so lead survives the
    // insertions below.
    Args& lead = voices["lead"];
    for (auto [deg, len] : melody)
        note(lead, t.lead, deg == -100 ? -1 : scaleNote(t.keyRoot + 12, deg), len, 0.55);
    Args& bass = voices["bass"];
    Args& pad1 = voices["pad1"];
    Args& pad2 = voices["pad2"];
    Args& pad3 = voices["pad3"];
    for (int bar = 0; bar < t.bars; ++bar) {
        int chord = t.progression[bar % t.progression.size()];
        // The bass sits an octave below the key and plays 1.5 + 0.5 + 1 + 1 = 4 beats a bar. Its
        // fifth is a fixed 7 semitones, which stays in the key for every degree but 6; no
        // progression here uses that one.
        int r = scaleNote(t.keyRoot - 12, chord);
        note(bass, "pluck", r, 1.5, 0.8);
        note(bass, "pluck", r + 7, 0.5, 0.5);
        note(bass, "pluck", r + 12, 1, 0.6);
        note(bass, "pluck", r + 7, 1, 0.5);
        // The pads hold the bar's triad by stacking every other scale degree. Chord 4 in C gives
        // degrees 4, 6 and 8: G, B and the D above.
        note(pad1, "sine", scaleNote(t.keyRoot, chord), 4, 0.14);
        note(pad2, "sine", scaleNote(t.keyRoot, chord + 2), 4, 0.12);
        note(pad3, "sine", scaleNote(t.keyRoot, chord + 4), 4, 0.1);
    }
    // One extra bar in all five voices, so they still end together. A 16-bar tune at 104 bpm then
    // lasts 68 beats, about 39 s.
    if (t.ending) {
        note(bass, "pluck", t.keyRoot - 12, 4, 0.8);
        note(lead, t.lead, t.keyRoot + 12, 4, 0.55);
        note(pad1, "sine", t.keyRoot, 4, 0.14);
        note(pad2, "sine", t.keyRoot + 4, 4, 0.12);
        note(pad3, "sine", t.keyRoot + 7, 4, 0.1);
    }
    std::vector<std::string> names = {"lead", "bass", "pad1", "pad2", "pad3"};
    std::string base = work + "/" + t.name;
    // Every name listed was filled above, so the lookup finds a voice with at least one note. That
    // matters for cutting off its last element, which an empty list does not have.
    parallelFor(names.size(), jobs, [&](size_t i) {
        Args a = {"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", base + "_" + names[i] + ".wav"};
        Args& v = voices[names[i]];
        a.insert(a.end(), v.begin(), v.end() - 1);  // drop the last chain separator
        mustRun(a, base + "_" + names[i] + ".log");
    });
    Args mix = {"sox", "-R", "-m"};
    for (const auto& n : names) mix.push_back(base + "_" + n + ".wav");
    std::string wav = base + ".wav";
    // Fade before the reverb: sox cannot place an end-relative fade after an effect
    // that lengthens the sound, and the tail rings out naturally anyway.
    mix.insert(mix.end(),
               {wav, "fade", "q", "0.05", "-0", "1.5", "reverb", "25", "50", "60", "gain", "-n", "-3"});
    mustRun(mix, base + ".log");
    encode(wav, root + "/audio/" + t.name + ".mp3", 80, base + ".log");
}

}  // namespace

// Directories come first because the tools write straight into them. Speech is finished before the
// effects and tunes start, and an exception from any step leaves the remaining ones undone.
void makeSounds(const std::vector<RoundWord>& words, const std::string& root, const std::string& work,
                int jobs) {
    makeDirs(work);
    makeDirs(root + "/audio");
    // Round words are capped at 1.5 s and spoken slowly, at 0.88. The file name comes from the
    // round and k, so that pair must be unique in words; readWords refuses a repeated one.
    std::vector<Utterance> speech;
    for (const RoundWord& w : words)
        speech.push_back(
            {"audio/correct_" + w.round + "_" + std::to_string(w.k) + ".mp3", w.word, 1.5, 0, 0.88});
    speech.push_back({"audio/audio_round.mp3", "Round!", 0, 0, 1.0});
    speech.push_back({"audio/audio_ready.mp3", "Ready?", 0, 0, 1.0});
    speech.push_back({"audio/audio_go.mp3", "Go!", 0, 0, 1.0});
    speech.push_back({"audio/audio_free_1.mp3", "Yay! I am free!", 0, 350, 1.05});
    speech.push_back({"audio/audio_free_2.mp3", "Thank you, Polly!", 0, 350, 1.05});
    speech.push_back({"audio/audio_free_3.mp3", "Hooray! Free at last!", 0, 350, 1.05});
    for (int p = 1; p <= 5; ++p)
        speech.push_back({"audio/audio_story_" + std::to_string(p) + ".mp3", storyCaption(p), 0, 0, 0.95});

    std::vector<Effect> fx = effects();
    // Fields are name, tempo, bars, key, progression, seed, lead wave and ending. The keys 60, 62
    // and 65 are C, D and F.
    std::vector<Tune> tunes = {
        {"soundtrack_start", 104, 16, 60, {0, 3, 4, 0, 5, 3, 1, 4}, 3, "pluck", true},
        {"soundtrack_main", 118, 24, 62, {0, 5, 3, 4}, 8, "pluck", false},
        {"soundtrack_win", 128, 8, 65, {0, 3, 4, 0}, 12, "pluck", true},
    };
    // The finale's own sound: a short fanfare, the winning tune's key.
    fx.push_back({"audio_finale",
                  {tone("pluck", 0.18, "F4", 0.05), tone("pluck", 0.18, "A4", 0.05),
                   tone("pluck", 0.18, "C5", 0.05), tone("pluck", 0.9, "F5", 0.8)},
                  false,
                  -3});

    // Speech first (the slowest), while the effects and tunes share the other slots.
    speak(speech, work, root, jobs);
    // One index runs over both lists: the 19 effects take 0 to 18 and the tunes 19 to 21. Each
    // tune gets a single job for its voices, so that the processes running at once stay within
    // jobs instead of multiplying.
    parallelFor(fx.size() + tunes.size(), jobs, [&](size_t i) {
        if (i < fx.size())
            makeEffect(fx[i], work, root);
        else
            makeTune(tunes[i - fx.size()], work, root, 1);
    });
}

}  // namespace assetgen
