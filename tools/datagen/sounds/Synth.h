#pragma once

/// The building blocks that the sound effects are made of: a seeded noise source, band-limited
/// oscillators whose pitch may change every sample, a state-variable filter whose cutoff may
/// change every sample, envelopes, and a small room. Everything is in double precision at the
/// game's output rate, and the same seed gives the same samples on every run.

#include <cstdint>
#include <vector>

namespace vorlak::datagen::synth {

inline constexpr int kSampleRate = 22050;

using Signal = std::vector<double>;

inline int framesOf(double seconds) { return static_cast<int>(seconds * kSampleRate + 0.5); }
inline double timeOf(int frame) { return static_cast<double>(frame) / kSampleRate; }

/// White noise in [-1, 1) from a 32-bit xorshift generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    double white();
    /// A value in [0, 1).
    double uniform();

private:
    std::uint32_t state_;
};

/// One voice: the phase moves on by the frequency given with every sample, so sweeps are smooth.
class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double sine(double hz);
    /// Saw and square with their steps smoothed (polyBLEP), so high notes do not alias.
    double saw(double hz);
    double square(double hz, double duty = 0.5);
    double triangle(double hz);

private:
    double advance(double hz);
    double phase_;
};

/// Two-pole state-variable filter (trapezoidal form): stable while its cutoff moves.
class Filter {
public:
    struct Output {
        double low, band, high;
    };
    Output process(double input, double cutoffHz, double resonance);
    double low(double input, double cutoffHz, double resonance = 0.707) {
        return process(input, cutoffHz, resonance).low;
    }
    double band(double input, double cutoffHz, double resonance = 0.707) {
        return process(input, cutoffHz, resonance).band;
    }
    double high(double input, double cutoffHz, double resonance = 0.707) {
        return process(input, cutoffHz, resonance).high;
    }

private:
    double s1_ = 0.0;
    double s2_ = 0.0;
};

/// A rise of `attack` seconds (a quarter sine) and then an exponential fall with time constant
/// `decay` seconds.
double strike(double t, double attack, double decay);

/// Straight lines between (time, level) points; 0 before the first and the last level after it.
class Envelope {
public:
    struct Point {
        double time, level;
    };
    explicit Envelope(std::vector<Point> points) : points_(std::move(points)) {}
    double operator()(double t) const;

private:
    std::vector<Point> points_;
};

/// An exponential glide from `from` to `to` with time constant `tau`.
double glide(double t, double from, double to, double tau);

/// Equal-tempered pitch of a MIDI note number (69 is 440 Hz).
double noteHz(double note);

/// Soft saturation that keeps small values as they are.
double saturate(double x, double drive);

/// Adds a small room: a few feedback combs and allpasses. `size` scales the delays, `mix` is the
/// level of the reflected sound, and the signal grows by `tail` seconds for the reverberation.
void addRoom(Signal& signal, double size, double decay, double mix, double tail);

/// Adds a repeat of the signal `delay` seconds later, `level` times as loud, `count` times.
void addEcho(Signal& signal, double delay, double level, int count);

} // namespace vorlak::datagen::synth
