// Shots, blasts and the missile warning.

#include "Recipes.h"

#include <cmath>
#include <numbers>

namespace vorlak::datagen::recipes {

using namespace synth;

void mixInto(Signal& into, const Signal& part, double at, double gain) {
    const auto start = static_cast<std::size_t>(framesOf(at));
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
    for (std::size_t i = 0; i < part.size(); ++i) into[start + i] += gain * part[i];
}

/// The tank's cannon: a sharp crack, a pitched "thoom" that drops fast, and a low kick.
Signal fire() {
    Noise noise(101);
    Oscillator body;
    Oscillator kick;
    Filter crackFilter;
    Filter bodyFilter;
    return render(0.55, [&](double t) {
        const double crack = crackFilter.high(noise.white(), 1800.0) * strike(t, 0.001, 0.018);
        const double pitch = glide(t, 950.0, 140.0, 0.045);
        const double tone = 0.6 * body.saw(pitch) + 0.5 * body.sine(pitch * 0.5);
        const double toned =
            bodyFilter.low(tone, glide(t, 5200.0, 350.0, 0.09), 1.2) * strike(t, 0.002, 0.11);
        const double thump = kick.sine(glide(t, 150.0, 48.0, 0.06)) * strike(t, 0.003, 0.09);
        return 0.7 * crack + toned + 0.9 * thump;
    });
}

/// A tank blowing apart: a crack, a roaring fireball that darkens as it dies, a deep thump, and
/// debris clattering down.
Signal explosion() {
    Noise noise(202);
    Oscillator sub;
    Filter roar;
    Filter rumble;
    Filter crack;
    Filter debrisFilter;
    double debris = 0.0;
    Signal out = render(2.2, [&](double t) {
        const double n = noise.white();
        const double blast = roar.low(n, glide(t, 3800.0, 140.0, 0.28), 0.9) * strike(t, 0.006, 0.45);
        const double deep = rumble.low(noise.white(), 110.0, 1.0) * 3.0 * strike(t, 0.03, 0.8);
        const double snap = crack.high(n, 2500.0) * strike(t, 0.0005, 0.025);
        const double thump = sub.sine(glide(t, 70.0, 28.0, 0.25)) * strike(t, 0.004, 0.35);
        // Sparse pieces: impulses that grow rarer and quieter.
        const double chance = 0.012 * std::exp(-t / 0.6);
        if (t > 0.08 && noise.uniform() < chance) debris = noise.white();
        debris *= 0.96;
        const double pieces = debrisFilter.band(debris, 1500.0, 4.0) * std::exp(-t / 0.7);
        // Saturation thickens the roar and tames the first peaks, so the blast can sound loud.
        return saturate(0.8 * (blast + 0.8 * deep + 0.6 * snap + 1.1 * thump) + pieces, 2.0);
    });
    addRoom(out, 1.3, 1.2, 0.25, 0.4);
    return out;
}

/// A shot bursting on something: a short, punchy blast, smaller and brighter than a tank's.
Signal boom() {
    Noise noise(303);
    Oscillator sub;
    Filter body;
    Filter crack;
    Signal out = render(0.9, [&](double t) {
        const double n = noise.white();
        const double blast = body.low(n, glide(t, 6000.0, 260.0, 0.11), 1.0) * strike(t, 0.002, 0.17);
        const double snap = crack.high(n, 3000.0) * strike(t, 0.0005, 0.015);
        const double thump = sub.sine(glide(t, 110.0, 45.0, 0.08)) * strike(t, 0.002, 0.12);
        return blast + 0.5 * snap + thump;
    });
    addRoom(out, 0.9, 0.7, 0.2, 0.25);
    return out;
}

/// A shot glancing off a wall: a metallic ping and the whining "pyeow" of the shot flying on.
Signal ricochet() {
    Noise noise(404);
    Oscillator whine;
    Oscillator wobble;
    Filter tick;
    constexpr double kPartials[][2] = {{1230.0, 0.5}, {2960.0, 0.35}, {4180.0, 0.25}, {5370.0, 0.15}};
    Oscillator ping[4];
    return render(0.75, [&](double t) {
        double metal = 0.0;
        for (int k = 0; k < 4; ++k) metal += kPartials[k][1] * ping[k].sine(kPartials[k][0]);
        metal *= strike(t, 0.001, 0.05);
        const double click = tick.high(noise.white(), 3500.0) * strike(t, 0.0003, 0.006);
        const double vibrato = 1.0 + 0.012 * wobble.sine(23.0);
        const double pitch = glide(t, 3300.0, 1250.0, 0.22) * vibrato;
        const double fly = whine.sine(pitch) * strike(t - 0.012, 0.01, 0.2) * (t > 0.012 ? 1.0 : 0.0);
        return 0.8 * metal + 0.5 * click + 0.9 * fly;
    });
}

/// The laser: a bright zap that falls into a crackling, buzzing beam.
Signal laser() {
    Noise noise(505);
    Oscillator zap;
    Oscillator zapSine;
    Oscillator buzz;
    Oscillator buzzDetuned(0.3);
    Oscillator crackle;
    Filter zapFilter;
    Filter beam;
    Filter sizzle;
    return render(0.7, [&](double t) {
        const double pitch = glide(t, 3000.0, 520.0, 0.05);
        const double zapped =
            (zapFilter.low(zap.square(pitch, 0.3), 4000.0, 1.0) * 0.5 + zapSine.sine(pitch)) *
            strike(t, 0.001, 0.06);
        const double electric = 0.65 + 0.35 * std::tanh(3.0 * crackle.sine(31.0));
        const double hum = buzz.saw(185.0) + buzzDetuned.saw(187.5);
        const double beamed =
            beam.low(hum, glide(t, 3400.0, 700.0, 0.2), 3.5) * electric * strike(t, 0.01, 0.22);
        const double hiss = sizzle.high(noise.white(), 5000.0) * strike(t, 0.002, 0.05);
        return 1.1 * zapped + 0.7 * beamed + 0.15 * hiss;
    });
}

/// The shock wave: a deep swelling "whoom" with a resonant sweep rolling outwards.
Signal shock() {
    Noise noise(606);
    Oscillator low;
    Oscillator ripple;
    Filter sweep;
    Signal out = render(1.4, [&](double t) {
        const double swell = Envelope({{0.0, 0.0}, {0.05, 1.0}, {0.45, 0.75}, {1.4, 0.0}})(t);
        const double rings = 0.75 + 0.25 * ripple.sine(glide(t, 11.0, 3.0, 0.5));
        const double swept = sweep.band(noise.white(), glide(t, 1900.0, 90.0, 0.35), 5.0) * 2.5;
        const double base = low.sine(glide(t, 85.0, 38.0, 0.3));
        return (swept + 0.8 * base) * swell * rings;
    });
    addRoom(out, 1.6, 1.0, 0.3, 0.3);
    return out;
}

/// A guided missile leaving the tube: a pop, then a rocket's fluttering roar and a rising
/// whistle.
Signal missile() {
    Noise noise(707);
    Oscillator whistle;
    Oscillator kick;
    Filter roar;
    Filter flutterFilter;
    Filter hiss;
    return render(1.2, [&](double t) {
        const double launch = kick.sine(glide(t, 180.0, 60.0, 0.05)) * strike(t, 0.002, 0.06);
        const double flutter = 0.6 + 0.4 * std::abs(flutterFilter.low(noise.white(), 30.0, 0.7)) * 8.0;
        const double body = Envelope({{0.0, 0.0}, {0.06, 1.0}, {0.75, 0.85}, {1.2, 0.0}})(t);
        const double rocket = roar.band(noise.white(), glide(t, 700.0, 2600.0, 0.5), 0.9) * flutter * body;
        const double air = hiss.high(noise.white(), 6000.0) * body * 0.15;
        const double tone = whistle.sine(glide(t, 520.0, 1500.0, 0.45)) * body * 0.25;
        return launch + 1.4 * rocket + air + tone;
    });
}

/// The thief's shot: a quick swipe of noise and a falling whistle.
Signal thief() {
    Noise noise(808);
    Oscillator whistle;
    Filter swipe;
    return render(0.55, [&](double t) {
        const double sweep =
            swipe.band(noise.white(), glide(t, 4800.0, 450.0, 0.12), 3.0) * strike(t, 0.008, 0.12);
        const double tone = whistle.triangle(glide(t, 2600.0, 800.0, 0.1)) * strike(t, 0.004, 0.08);
        return 2.0 * sweep + 0.5 * tone;
    });
}

/// A missile locked on: three quick, piercing beeps.
Signal lock() {
    Oscillator tone;
    return render(0.5, [&](double t) {
        const double slot = std::fmod(t, 0.13);
        const bool on = t < 0.39 && slot < 0.075;
        const double gate = on ? std::sin(std::numbers::pi * slot / 0.075) : 0.0;
        const double shaped = std::pow(gate, 0.5);
        const double pitch = noteHz(96.0);
        const double v = tone.sine(pitch);
        return shaped * (v + 0.2 * v * v * v);
    });
}

} // namespace vorlak::datagen::recipes
