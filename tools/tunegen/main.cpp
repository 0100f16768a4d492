// Composes the demo release's music: eight bars of a chip-style tune in A
// minor, synthesized to a 16-bit stereo WAV file that loops without a seam.
//   divuvad-tunegen <output.wav>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Bpm = 140.0;
constexpr double Pi = 3.14159265358979323846;
constexpr int Bars = 8;
constexpr int StepsPerBar = 16;
const int StepFrames = int(std::lround(Rate * 60.0 / Bpm / 4.0));
const int Frames = StepFrames * StepsPerBar * Bars;

double Frequency(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Band-limited enough for a chip sound: a square with a little softening.
double Square(double phase, double duty)
{
    const double p = phase - std::floor(phase);
    return p < duty ? 0.8 : -0.8;
}

double Triangle(double phase)
{
    const double p = phase - std::floor(phase);
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

struct Mix {
    std::vector<double> left = std::vector<double>(Frames, 0.0);
    std::vector<double> right = std::vector<double>(Frames, 0.0);

    // A note from `step` for `steps` sixteenths, with a short attack and a
    // release that ends inside its last step, so that nothing spills over
    // the loop's end.
    template <typename Voice>
    void Note(int step, int steps, double gain, double pan, Voice voice)
    {
        const int start = step * StepFrames;
        const int length = steps * StepFrames;
        for (int i = 0; i < length && start + i < Frames; ++i) {
            const double t = double(i) / Rate;
            const double attack = std::min(1.0, i / 80.0);
            const double release = std::min(1.0, (length - i) / 400.0);
            const double v = voice(t, i) * gain * attack * release;
            left[start + i] += v * (1.0 - pan);
            right[start + i] += v * (1.0 + pan);
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }
    Mix mix;
    std::mt19937 noise(2004);
    std::uniform_real_distribution<double> white(-1.0, 1.0);

    // Am, F, C, G: two bars each; roots for the bass, chords for the arpeggio.
    const int roots[4] = {45, 41, 48, 43};
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    // The lead: (step in the two bars, length, note); 0 ends the list.
    const int lead[][3] = {{0, 3, 76}, {3, 3, 74}, {6, 2, 72}, {8, 4, 69}, {12, 2, 72}, {14, 2, 74},
                           {16, 6, 76}, {22, 2, 79}, {24, 4, 77}, {28, 4, 76}, {0, 0, 0}};

    for (int bar = 0; bar < Bars; ++bar) {
        const int chord = bar / 2;
        const int barStep = bar * StepsPerBar;
        for (int s = 0; s < StepsPerBar; s += 2) {
            const double f = Frequency(roots[chord] + (s % 8 == 6 ? 12 : 0));
            mix.Note(barStep + s, 2, 0.30, 0.0, [f](double t, int) { return Triangle(f * t); });
        }
        for (int s = 0; s < StepsPerBar; ++s) {
            const double f = Frequency(chords[chord][s % 3] + 12);
            mix.Note(barStep + s, 1, 0.10, -0.35, [f](double t, int) { return Square(f * t, 0.25); });
        }
        // Kick on the beats, snare on two and four, hats on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            mix.Note(barStep + beat * 4, 2, 0.55, 0.0, [](double t, int) {
                const double f = 50.0 + 110.0 * std::exp(-t * 40.0);
                return std::sin(2.0 * Pi * f * t) * std::exp(-t * 18.0);
            });
            if (beat % 2 == 1)
                mix.Note(barStep + beat * 4, 2, 0.28, 0.1,
                         [&](double t, int) { return white(noise) * std::exp(-t * 22.0); });
            mix.Note(barStep + beat * 4 + 2, 1, 0.10, 0.3,
                     [&](double t, int) { return white(noise) * std::exp(-t * 90.0); });
        }
    }
    // The melody plays in bars 3 to 8, twice and a half its phrase.
    for (int phrase = 1; phrase < Bars / 2; ++phrase) {
        for (int n = 0; lead[n][1] != 0; ++n) {
            const double f = Frequency(lead[n][2]);
            mix.Note(phrase * 32 + lead[n][0], lead[n][1], 0.16, 0.3, [f](double t, int) {
                const double vibrato = 1.0 + 0.006 * std::sin(2.0 * Pi * 5.5 * t) * std::min(1.0, t * 4.0);
                return Square(f * vibrato * t, 0.5) * 0.7 + Square(f * 2.0 * t, 0.125) * 0.3;
            });
        }
    }

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    auto put32 = [out](std::uint32_t v) { std::fwrite(&v, 4, 1, out); };
    auto put16 = [out](std::uint16_t v) { std::fwrite(&v, 2, 1, out); };
    const std::uint32_t bytes = std::uint32_t(Frames) * 4;
    std::fwrite("RIFF", 1, 4, out);
    put32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, out);
    put32(16);
    put16(1);
    put16(2);
    put32(Rate);
    put32(Rate * 4);
    put16(4);
    put16(16);
    std::fwrite("data", 1, 4, out);
    put32(bytes);
    for (int i = 0; i < Frames; ++i) {
        for (double v : {mix.left[i], mix.right[i]}) {
            const double clipped = std::tanh(v * 1.1);
            put16(std::uint16_t(std::int16_t(std::lround(clipped * 30000.0))));
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
