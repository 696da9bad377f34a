/*
 * Turns a recipe's raw signal into finished 16-bit samples and measures such samples. A constant
 * table pairs each effect's name with its recipe and target loudness. makeSound renders the
 * recipe, removes the offset, trims the tail, scales to the target under a peak ceiling, fades the
 * edges and converts to integers. That order matters, because each step relies on the state the
 * one before leaves. measureLevels uses the same loudness window as makeSound, so its result can
 * be compared directly with the table.
 */
#include "SoundEffects.h"

#include "Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vorlak::datagen {

namespace {

using synth::Signal;

// Weapons and blasts sit loudest, the interface's chimes and messages well below them, so that a
// message never drowns the battle and the battle never hides an alarm.
constexpr std::array kSoundEffects{
    SoundEffect{"fire", recipes::fire, -11.0},
    SoundEffect{"explosion", recipes::explosion, -8.0},
    SoundEffect{"ricochet", recipes::ricochet, -14.0},
    SoundEffect{"flag_grab", recipes::flagGrab, -15.0},
    SoundEffect{"flag_drop", recipes::flagDrop, -16.0},
    SoundEffect{"flag_won", recipes::flagWon, -13.0},
    SoundEffect{"flag_lost", recipes::flagLost, -13.0},
    SoundEffect{"flag_alert", recipes::flagAlert, -14.0},
    SoundEffect{"jump", recipes::jump, -15.0},
    SoundEffect{"land", recipes::land, -13.0},
    SoundEffect{"teleport", recipes::teleport, -15.0},
    SoundEffect{"laser", recipes::laser, -12.0},
    SoundEffect{"shock", recipes::shock, -11.0},
    SoundEffect{"pop", recipes::pop, -16.0},
    SoundEffect{"boom", recipes::boom, -10.0},
    SoundEffect{"killteam", recipes::killTeam, -14.0},
    SoundEffect{"phantom", recipes::phantom, -16.0},
    SoundEffect{"missile", recipes::missile, -12.0},
    SoundEffect{"lock", recipes::lock, -16.0},
    SoundEffect{"teamgrab", recipes::teamGrab, -15.0},
    SoundEffect{"hunt", recipes::hunt, -16.0},
    SoundEffect{"hunt_select", recipes::huntSelect, -17.0},
    SoundEffect{"steamroller", recipes::steamroller, -11.0},
    SoundEffect{"thief", recipes::thief, -13.0},
    SoundEffect{"burrow", recipes::burrow, -13.0},
    SoundEffect{"message_private", recipes::messagePrivate, -17.0},
    SoundEffect{"message_team", recipes::messageTeam, -18.0},
};

constexpr double kPeakCeiling = 0.891; // -1 dB: headroom for the conversion to integers
// In seconds, like the two values below; framesOf turns them into sample counts.
constexpr double kFadeIn = 0.0015;
constexpr double kFadeOut = 0.012;
constexpr double kWindow = 0.05;
constexpr double kSilence = 0.0003; // about -70 dB

// The floor of 1e-9 makes silence read as -180 dB instead of minus infinity.
double decibels(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

// RMS of the loudest stretch of kWindow seconds, found by sliding a sum of squares one sample at a
// time. A signal no longer than the window is averaged over its own length, and an empty one gives
// 0.
double loudestWindow(const Signal& signal) {
    const auto window = static_cast<std::size_t>(synth::framesOf(kWindow));
    if (signal.size() <= window) {
        double sum = 0.0;
        for (const double v : signal) sum += v * v;
        return signal.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(signal.size()));
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += signal[i] * signal[i];
    double loudest = sum;
    for (std::size_t i = window; i < signal.size(); ++i) {
        // Add the sample that enters and drop the one that leaves: with a window of 3 over 1, 2,
        // 3, 4 the sum goes from 14 to 14 + 16 - 1 = 29.
        sum += signal[i] * signal[i] - signal[i - window] * signal[i - window];
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window));
}

/// Takes out any offset, which would make the sound thump on and off.
void removeOffset(Signal& signal) {
    constexpr double kPole = 0.995; // about 18 Hz
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (double& v : signal) {
        const double out = v - previousIn + kPole * previousOut;
        // Keep the input before v is overwritten, since the next step needs the unfiltered value.
        // A constant input of 1 gives 1, 0.995, 0.990 and so on towards 0.
        previousIn = v;
        previousOut = out;
        v = out;
    }
}

// Cuts only the tail, so the onset keeps its timing. A remaining offset would hold the tail above
// the threshold, hence removeOffset goes first. A wholly silent signal becomes empty.
void trimSilentEnd(Signal& signal) {
    std::size_t end = signal.size();
    while (end > 0 && std::abs(signal[end - 1]) < kSilence) --end;
    signal.resize(end);
}

/// Raised-cosine edges, so the first and the last samples are silent.
void fadeEdges(Signal& signal) {
    const auto in = static_cast<std::size_t>(synth::framesOf(kFadeIn));
    const auto out = static_cast<std::size_t>(synth::framesOf(kFadeOut));
    const std::size_t n = signal.size();
    // The limit of n covers signals shorter than the fade. The factor is 0 at i = 0 and 0.5
    // halfway.
    for (std::size_t i = 0; i < std::min(in, n); ++i)
        signal[i] *=
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in));
    for (std::size_t i = 0; i < std::min(out, n); ++i)
        signal[n - 1 - i] *=
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(out));
}

// Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t toSample(double value) {
    const double scaled = std::round(std::clamp(value, -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(scaled);
}

} // namespace

std::span<const SoundEffect> soundEffects() { return kSoundEffects; }

std::vector<std::int16_t> makeSound(const SoundEffect& effect) {
    Signal signal = effect.render();
    removeOffset(signal);
    trimSilentEnd(signal);

    double peak = 0.0;
    for (const double v : signal) peak = std::max(peak, std::abs(v));
    const double loudest = loudestWindow(signal);
    // Silence gets a gain of 0 rather than a division by zero.
    double gain = loudest > 0.0 ? std::pow(10.0, effect.loudness / 20.0) / loudest : 0.0;
    // The ceiling wins over the target. With a peak of 0.9, a loudest window of 0.2 and a target
    // of -11 dB, the gain of about 1.41 would lift the peak to 1.27, so it drops to 0.99 and the
    // sound ends near -14 dB.
    if (peak * gain > kPeakCeiling) gain = kPeakCeiling / peak;
    for (double& v : signal) v *= gain;
    // Fading comes after trimming, so that it shapes the final edges; it only scales down, so the
    // ceiling still holds.
    fadeEdges(signal);

    std::vector<std::int16_t> samples(signal.size());
    std::transform(signal.begin(), signal.end(), samples.begin(), toSample);
    return samples;
}

SoundLevels measureLevels(std::span<const std::int16_t> samples) {
    Signal signal(samples.size());
    double peak = 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 32768 maps the lowest sample to exactly -1.0, so no peak reads above 0 dB.
        signal[i] = samples[i] / 32768.0;
        peak = std::max(peak, std::abs(signal[i]));
        sum += signal[i] * signal[i];
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return {decibels(peak), decibels(rms), decibels(loudestWindow(signal))};
}

} // namespace vorlak::datagen
