// The tank jumping, landing, teleporting, appearing, fading out of phase, burrowing and being
// run over.

#include "Recipes.h"

#include <cmath>

namespace vorlak::datagen::recipes {

using namespace synth;

/// Jets firing the tank upwards: a rising rush of air over a rising tone.
Signal jump() {
    Noise noise(1101);
    Oscillator tone;
    Filter rush;
    return render(0.5, [&](double t) {
        const double shape = Envelope({{0.0, 0.0}, {0.04, 1.0}, {0.2, 0.8}, {0.5, 0.0}})(t);
        const double air = rush.band(noise.white(), glide(t, 350.0, 2800.0, 0.18), 2.2) * 2.2;
        const double lift = tone.triangle(glide(t, 180.0, 620.0, 0.12)) * 0.35;
        return (air + lift) * shape;
    });
}

/// Touching down: a heavy thud with a short clank of the tracks.
Signal land() {
    Noise noise(1202);
    Oscillator thud;
    Filter dust;
    Filter clank;
    return render(0.35, [&](double t) {
        const double body = thud.sine(glide(t, 120.0, 42.0, 0.05)) * strike(t, 0.002, 0.075);
        const double ground = dust.low(noise.white(), 500.0, 0.8) * strike(t, 0.002, 0.04) * 1.6;
        const double metal = clank.band(noise.white(), 900.0, 6.0) * strike(t - 0.01, 0.001, 0.03) * 1.5;
        return body + ground + (t > 0.01 ? metal : 0.0);
    });
}

/// Passing through a teleporter: a shimmering chord that sweeps up and back down, with
/// sparkles.
Signal teleport() {
    Noise noise(1303);
    constexpr double kRatios[] = {1.0, 1.5, 2.0, 2.52, 3.0};
    Oscillator voices[5];
    Oscillator tremolo;
    Oscillator shimmer;
    Filter sparkle;
    Signal out = render(1.1, [&](double t) {
        // Up two octaves and halfway back, in octaves so that the sweep sounds even.
        const double octaves = Envelope({{0.0, 0.0}, {0.45, 2.0}, {1.1, 1.0}})(t);
        const double base = 220.0 * std::pow(2.0, octaves);
        double chord = 0.0;
        for (int k = 0; k < 5; ++k) {
            const double fm = 1.0 + 0.004 * shimmer.sine(6.0);
            chord += voices[k].sine(base * kRatios[k] * fm) / (1.0 + k * 0.6);
        }
        const double shape = Envelope({{0.0, 0.0}, {0.12, 1.0}, {0.6, 0.8}, {1.1, 0.0}})(t);
        const double flicker = 0.7 + 0.3 * tremolo.sine(17.0);
        const double glitter = sparkle.band(noise.white(), base * 6.0, 6.0) * 0.35;
        return (chord * flicker + glitter) * shape;
    });
    addRoom(out, 0.8, 0.8, 0.25, 0.2);
    return out;
}

/// A tank appearing on the field: a round "bloop" rising quickly, with a small second bubble.
Signal pop() {
    Oscillator first;
    Oscillator second;
    return render(0.22, [&](double t) {
        const double a = first.sine(glide(t, 220.0, 950.0, 0.02)) * strike(t, 0.002, 0.035);
        const double later = t - 0.055;
        const double b =
            later > 0.0 ? second.sine(glide(later, 400.0, 1400.0, 0.015)) * strike(later, 0.002, 0.025) : 0.0;
        return a + 0.45 * b;
    });
}

/// Slipping into or out of the phantom zone: two ghostly voices beating against each other
/// and sliding down, swelling in and out.
Signal phantom() {
    Oscillator left;
    Oscillator right;
    Oscillator vibrato;
    Oscillator air;
    Signal out = render(1.0, [&](double t) {
        const double wave = 1.0 + 0.015 * vibrato.sine(5.5);
        const double pitch = glide(t, 660.0, 392.0, 0.35) * wave;
        const double voice = left.sine(pitch) + right.sine(pitch * 1.013) + 0.3 * air.sine(pitch * 2.0);
        const double shape = Envelope({{0.0, 0.0}, {0.3, 1.0}, {0.6, 0.8}, {1.0, 0.0}})(t);
        return voice * shape * 0.5;
    });
    addRoom(out, 1.4, 1.4, 0.45, 0.35);
    return out;
}

/// Burrowing into the ground: gritty digging that sinks lower, over a wobbling rumble.
Signal burrow() {
    Noise noise(1404);
    Oscillator rumble;
    Oscillator wobble;
    Filter grit;
    Filter earth;
    double grain = 0.0;
    return render(0.8, [&](double t) {
        if (noise.uniform() < 0.04) grain = noise.white();
        grain *= 0.9;
        const double gritty = grit.band(grain + 0.3 * noise.white(), glide(t, 1400.0, 350.0, 0.3), 1.5) * 2.0;
        const double soil = earth.low(noise.white(), 300.0, 0.9) * 1.5;
        const double low = rumble.sine(60.0 * (1.0 + 0.1 * wobble.sine(7.0)));
        const double shape = Envelope({{0.0, 0.0}, {0.03, 1.0}, {0.45, 0.7}, {0.8, 0.0}})(t);
        return (gritty + soil + 0.6 * low) * shape;
    });
}

/// Being run over: tracks clattering over crunching metal, with a low growl of the engine.
Signal steamroller() {
    Noise noise(1505);
    Oscillator engine;
    Oscillator tread;
    Filter track;
    Filter crunchFilter;
    Filter growl;
    double crunch = 0.0;
    return render(1.0, [&](double t) {
        const double clatter = 0.5 + 0.5 * std::max(0.0, tread.sine(13.0));
        const double tracks = track.low(noise.white(), 420.0, 1.2) * clatter * 2.2;
        if (t < 0.7 && noise.uniform() < 0.02) crunch = noise.white() * 2.0;
        crunch *= 0.97;
        const double metal = crunchFilter.band(crunch + 0.15 * noise.white(), 2100.0, 2.0);
        const double motor = growl.low(engine.saw(glide(t, 75.0, 52.0, 0.4)), 400.0, 1.0);
        const double shape = Envelope({{0.0, 0.0}, {0.02, 1.0}, {0.6, 0.8}, {1.0, 0.0}})(t);
        return saturate(0.7 * (tracks + 1.3 * metal + 0.7 * motor), 2.0) * shape;
    });
}

} // namespace vorlak::datagen::recipes
