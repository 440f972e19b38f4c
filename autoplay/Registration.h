#pragma once
// The one place that lists every layer's registration function, lowest first. Every program (the game,
// the tests' main, the benchmarks) calls it before anything else; autoplay, the top library, registers
// nothing of its own. Calling it again is harmless; a clash between layers throws RegistrationError.

void RegisterLayers();
