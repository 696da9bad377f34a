/*
 * Computes the sample-by-sample building blocks of the sound recipes. Noise, oscillators and
 * filters carry state from one sample to the next, so each instance serves one voice and is called
 * once per output sample, in order. Envelopes and glides depend on the time alone and may be asked
 * for any moment. The room and the echo work afterwards on a whole finished signal and make it
 * longer.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vorlak::datagen::synth {

double Noise::white() { return uniform() * 2.0 - 1.0; }

double Noise::uniform() {
    // The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed,
    // so the generator cannot get stuck. The top 24 bits divided by 2^24 give a result below 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) / 16777216.0;
}

double Oscillator::advance(double hz) {
    // The phase from before the step is returned, so the first sample sits at the starting phase.
    const double phase = phase_;
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return phase;
}

namespace {

/// The correction that rounds off a unit step at phase 0 for a phase increment of dt.
double polyBlep(double phase, double dt) {
    // A frequency of zero has no step to smooth, and dt is a divisor below.
    if (dt <= 0.0) return 0.0;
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

} // namespace

double Oscillator::sine(double hz) { return std::sin(2.0 * std::numbers::pi * advance(hz)); }

double Oscillator::saw(double hz) {
    // The cap of half a cycle keeps the two correction windows of polyBlep from overlapping. At
    // phase 0 the raw saw is -1 and the correction is -1, giving 0, the middle of the jump.
    const double dt = std::min(hz / kSampleRate, 0.5);
    const double phase = advance(hz);
    return 2.0 * phase - 1.0 - polyBlep(phase, dt);
}

double Oscillator::square(double hz, double duty) {
    const double dt = std::min(hz / kSampleRate, 0.5);
    const double phase = advance(hz);
    double value = phase < duty ? 1.0 : -1.0;
    value += polyBlep(phase, dt);
    // The falling edge lies at `duty`; shifting the phase moves it to 0, where the same correction
    // applies with the opposite sign.
    double shifted = phase - duty;
    shifted -= std::floor(shifted);
    value -= polyBlep(shifted, dt);
    return value;
}

double Oscillator::triangle(double hz) {
    const double phase = advance(hz);
    return 1.0 - 4.0 * std::abs(phase - 0.5);
}

Filter::Output Filter::process(double input, double cutoffHz, double resonance) {
    // The upper limit, 9922.5 Hz, stays below half the sample rate, where the tangent would run to
    // infinity.
    const double cutoff = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(std::numbers::pi * cutoff / kSampleRate);
    const double k = 1.0 / std::max(resonance, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - s2_;
    const double v1 = a1 * s1_ + a2 * v3;
    const double v2 = s2_ + a2 * s1_ + a3 * v3;
    s1_ = 2.0 * v1 - s1_;
    s2_ = 2.0 * v2 - s2_;
    // The high output is what remains of the input, so low + k * band + high equals the input.
    return {v2, v1, input - k * v1 - v2};
}

double strike(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return std::sin(0.5 * std::numbers::pi * t / attack);
    return std::exp(-(t - attack) / decay);
}

double Envelope::operator()(double t) const {
    if (points_.empty() || t < points_.front().time) return 0.0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        // Points must be in ascending time. Between (0, 0) and (0.05, 1), t = 0.025 gives 0.5.
        if (t < b.time) {
            const double span = b.time - a.time;
            return span > 0.0 ? a.level + (b.level - a.level) * (t - a.time) / span : b.level;
        }
    }
    return points_.back().level;
}

double glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// An input of 1 stays 1, while values near 0 grow by about drive / tanh(drive), 2.07 for a drive
// of 2. The drive must not be 0.
double saturate(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

void addRoom(Signal& signal, double size, double decay, double mix, double tail) {
    signal.resize(signal.size() + static_cast<std::size_t>(framesOf(tail)), 0.0);
    // Mutually prime delays (in samples at this rate) keep the echoes from lining up.
    constexpr std::array kCombs{557, 617, 691, 743};
    constexpr std::array kAllpasses{173, 67};
    const std::size_t n = signal.size();
    Signal wet(n, 0.0);
    for (const int base : kCombs) {
        const auto delay = static_cast<std::size_t>(std::max(1.0, base * size));
        // The loop gain makes an echo fall to a thousandth after `decay` seconds. A delay of 557
        // samples with a decay of 1 second gives about 0.84.
        const double feedback = std::pow(0.001, static_cast<double>(delay) / kSampleRate / decay);
        Signal line(n, 0.0);
        double damped = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double back = i >= delay ? line[i - delay] : 0.0;
            damped = 0.6 * back + 0.4 * damped; // walls swallow the highs first
            line[i] = signal[i] + feedback * damped;
            wet[i] += back * 0.25;
        }
    }
    for (const int base : kAllpasses) {
        const auto delay = static_cast<std::size_t>(std::max(1.0, base * size));
        Signal out(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double delayedIn = i >= delay ? wet[i - delay] : 0.0;
            const double delayedOut = i >= delay ? out[i - delay] : 0.0;
            // An allpass smears the echoes in time without changing the level of any steady
            // frequency.
            out[i] = -0.6 * wet[i] + delayedIn + 0.6 * delayedOut;
        }
        wet = std::move(out);
    }
    for (std::size_t i = 0; i < n; ++i) signal[i] += mix * wet[i];
}

void addEcho(Signal& signal, double delay, double level, int count) {
    const auto step = static_cast<std::size_t>(framesOf(delay));
    const std::size_t original = signal.size();
    signal.resize(original + step * static_cast<std::size_t>(count), 0.0);
    // Repeats are taken from this copy, since reading the signal itself would echo the echoes. A
    // level of 0.5 gives gains of 0.5, 0.25, 0.125.
    const Signal dry(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(original));
    double gain = 1.0;
    for (int repeat = 1; repeat <= count; ++repeat) {
        gain *= level;
        for (std::size_t i = 0; i < original; ++i) signal[i + step * repeat] += gain * dry[i];
    }
}

} // namespace vorlak::datagen::synth
