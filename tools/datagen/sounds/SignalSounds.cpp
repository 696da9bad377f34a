// Chimes, fanfares and alarms: flags taken, dropped, won and lost, teammates, hunting and
// messages.

#include "Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorlak::datagen::recipes {

using namespace synth;

namespace {

/// A bright chime: a sine with a soft octave and a faint inharmonic shimmer.
Signal chime(double hz, double seconds, double decay) {
    Oscillator fundamental;
    Oscillator octave;
    Oscillator shimmer;
    return render(seconds, [&](double t) {
        const double v = fundamental.sine(hz) + 0.35 * octave.sine(2.0 * hz) * std::exp(-t / (decay * 0.5)) +
                         0.12 * shimmer.sine(2.76 * hz) * std::exp(-t / (decay * 0.3));
        return v * strike(t, 0.003, decay);
    });
}

/// A bell: frequency modulation at an inharmonic ratio, its brightness fading with the sound.
Signal bell(double hz, double seconds, double decay) {
    return render(seconds, [&](double t) {
        const double index = 2.2 * std::exp(-t / (decay * 0.4));
        const double m = std::sin(2.0 * std::numbers::pi * hz * 3.5 * t);
        return std::sin(2.0 * std::numbers::pi * hz * t + index * m) * strike(t, 0.002, decay);
    });
}

/// A brass voice: two slightly detuned saws through a filter that opens with the note.
Signal brass(double hz, double seconds, double release) {
    Oscillator a;
    Oscillator b(0.37);
    Oscillator vibrato;
    Filter tone;
    const double fall = std::max(0.09, seconds - release); // short notes release from their peak
    return render(seconds, [&](double t) {
        const double shape =
            Envelope({{0.0, 0.0}, {0.025, 1.0}, {0.08, 0.85}, {fall, 0.8}, {seconds, 0.0}})(t);
        const double wobble = 1.0 + (t > 0.25 ? 0.006 * vibrato.sine(5.5) : 0.0);
        const double saw = a.saw(hz * wobble) + b.saw(hz * 1.004 * wobble);
        return tone.low(saw, 600.0 + 3200.0 * shape, 0.9) * shape * 0.5;
    });
}

/// Notes of a tune: MIDI note, start in seconds, length in seconds.
struct Note {
    double note, start, length;
};

/// Lets a note's last 10 ms die away, so a note cut short does not click.
Signal taper(Signal note) {
    const std::size_t n = note.size();
    const std::size_t fade = std::min<std::size_t>(n, static_cast<std::size_t>(framesOf(0.01)));
    for (std::size_t i = 0; i < fade; ++i)
        note[n - 1 - i] *=
            0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(fade));
    return note;
}

template <typename Voice>
Signal tune(const std::vector<Note>& notes, Voice&& voice, double gain = 1.0) {
    Signal out;
    for (const Note& n : notes) mixInto(out, taper(voice(noteHz(n.note), n.length)), n.start, gain);
    return out;
}

} // namespace

/// Taking a flag (also the menu's Enter): two quick notes up.
Signal flagGrab() {
    return tune({{76, 0.0, 0.2}, {83, 0.075, 0.3}}, [](double hz, double s) { return chime(hz, s, 0.09); });
}

/// Dropping a flag (also the menu's Escape): two notes down, duller than the grab.
Signal flagDrop() {
    Signal out = tune({{81, 0.0, 0.18}, {74, 0.07, 0.26}}, [](double hz, double s) {
        Oscillator voice;
        return render(s, [&](double t) { return voice.triangle(hz) * strike(t, 0.003, 0.07); });
    });
    Filter soften;
    for (double& v : out) v = soften.low(v, 2500.0);
    return out;
}

/// Our team captured a flag: a rising fanfare ending in a held major chord.
Signal flagWon() {
    Signal out = tune({{60, 0.0, 0.16},
                       {64, 0.13, 0.16},
                       {67, 0.26, 0.16},
                       {72, 0.39, 1.0},
                       {76, 0.39, 1.0},
                       {67, 0.39, 1.0}},
                      [](double hz, double s) { return brass(hz, s, 0.4); });
    addRoom(out, 1.2, 1.0, 0.3, 0.3);
    return out;
}

/// Our flag was captured: a slow, falling minor line that sags at the end.
Signal flagLost() {
    Signal out = tune({{67, 0.0, 0.3}, {63, 0.25, 0.3}, {60, 0.5, 0.9}, {55, 0.5, 0.9}},
                      [](double hz, double s) { return brass(hz * 0.5, s, 0.5); });
    addRoom(out, 1.3, 1.2, 0.35, 0.3);
    return out;
}

/// Someone is taking our flag: a two-tone siren that wails four times.
Signal flagAlert() {
    Oscillator siren;
    Oscillator second(0.25);
    Filter tone;
    return render(1.0, [&](double t) {
        // High and low four times a second, the changes quick but smooth.
        const double swing = std::tanh(5.0 * std::sin(2.0 * std::numbers::pi * 4.0 * t));
        const double pitch = 860.0 + 125.0 * swing;
        const double v = siren.square(pitch, 0.4) + 0.5 * second.square(pitch * 1.007, 0.4);
        const double shape = Envelope({{0.0, 0.0}, {0.01, 1.0}, {0.9, 1.0}, {1.0, 0.0}})(t);
        return tone.low(v, 2400.0, 0.8) * shape * 0.5;
    });
}

/// A teammate took an enemy flag: three bell strokes climbing.
Signal teamGrab() {
    Signal out = tune({{79, 0.0, 0.4}, {83, 0.1, 0.4}, {86, 0.2, 0.5}},
                      [](double hz, double s) { return bell(hz, s, 0.18); });
    addRoom(out, 0.7, 0.6, 0.2, 0.15);
    return out;
}

/// Shooting a teammate: a harsh, low, detuned buzzer sounded twice.
Signal killTeam() {
    Oscillator a;
    Oscillator b;
    Filter tone;
    return render(0.8, [&](double t) {
        const auto gate = [](double u, double from, double to) {
            if (u < from || u > to) return 0.0;
            return std::min({1.0, (u - from) / 0.008, (to - u) / 0.015});
        };
        const double on = gate(t, 0.0, 0.3) + gate(t, 0.38, 0.75);
        const double v = a.square(98.0) + b.square(104.0);
        return saturate(tone.low(v, 1700.0, 1.0) * 0.7, 1.5) * on;
    });
}

/// Starting the hunt: a sonar ping that echoes away.
Signal hunt() {
    Oscillator ping;
    Filter body;
    Noise noise(2101);
    Signal out = render(0.5, [&](double t) {
        const double tone = ping.sine(glide(t, 1120.0, 1046.0, 0.05)) * strike(t, 0.004, 0.14);
        const double onset = body.band(noise.white(), 1046.0, 8.0) * strike(t, 0.001, 0.02);
        return tone + 0.8 * onset;
    });
    addEcho(out, 0.24, 0.35, 2);
    return out;
}

/// Choosing a hunt target, or becoming the rabbit: a click and two quick rising blips.
Signal huntSelect() {
    Noise noise(2202);
    Filter click;
    Oscillator blip;
    return render(0.3, [&](double t) {
        const double tick = click.high(noise.white(), 4000.0) * strike(t, 0.0003, 0.004);
        const double second = t - 0.07;
        const double first = t < 0.06 ? std::sin(std::numbers::pi * t / 0.06) : 0.0;
        const double after = second > 0.0 && second < 0.12 ? std::sin(std::numbers::pi * second / 0.12) : 0.0;
        const double pitch = t < 0.065 ? 1568.0 : 2093.0;
        return 0.6 * tick + blip.sine(pitch) * (first + after) * 0.8;
    });
}

/// A private message: a soft two-note "ding-dong".
Signal messagePrivate() {
    return tune({{88, 0.0, 0.3}, {84, 0.14, 0.35}}, [](double hz, double s) {
        Oscillator voice;
        Oscillator overtone;
        return render(s, [&](double t) {
            return (voice.sine(hz) + 0.15 * overtone.sine(hz * 4.0) * std::exp(-t / 0.02)) *
                   strike(t, 0.004, 0.11);
        });
    });
}

/// A team message: two short, soft blips on one note.
Signal messageTeam() {
    return tune({{86, 0.0, 0.09}, {86, 0.11, 0.16}}, [](double hz, double s) {
        Oscillator voice;
        Oscillator octave;
        return render(s, [&](double t) {
            return (voice.sine(hz) + 0.25 * octave.sine(2.0 * hz)) * strike(t, 0.004, 0.045);
        });
    });
}

} // namespace vorlak::datagen::recipes
