#pragma once
// The game's component types and animation events. Call once at start-up, after the layers
// below; calling it again is harmless. A name another registrant already took throws RegistrationError.

void RegisterGame();
