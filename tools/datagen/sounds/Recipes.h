#pragma once

/// The recipes of the sound effects, by topic: weapons and blasts, the tank's movement, and the
/// signals of flags, teams and messages. Each returns the raw signal, before mastering.

#include "Synth.h"

#include <utility>

namespace vorlak::datagen::recipes {

using synth::Signal;

/// A signal of the given length whose every sample is `voice(t)`, t in seconds.
template <typename Voice>
Signal render(double seconds, Voice&& voice) {
    Signal out(static_cast<std::size_t>(synth::framesOf(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(synth::timeOf(static_cast<int>(i)));
    return out;
}

/// Adds `part` into `into`, starting `at` seconds in, growing `into` when needed.
void mixInto(Signal& into, const Signal& part, double at = 0.0, double gain = 1.0);

// Weapons and blasts.
Signal fire();
Signal explosion();
Signal boom();
Signal ricochet();
Signal laser();
Signal shock();
Signal missile();
Signal thief();
Signal lock();

// The tank moving, appearing and being crushed.
Signal jump();
Signal land();
Signal teleport();
Signal pop();
Signal phantom();
Signal burrow();
Signal steamroller();

// Flags, teams, hunting and messages.
Signal flagGrab();
Signal flagDrop();
Signal flagWon();
Signal flagLost();
Signal flagAlert();
Signal teamGrab();
Signal killTeam();
Signal hunt();
Signal huntSelect();
Signal messagePrivate();
Signal messageTeam();

} // namespace vorlak::datagen::recipes
