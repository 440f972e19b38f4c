#pragma once
// The engine's component types, asset loaders and animation events. Call once at start-up, before the layers
// above; calling it again is harmless. A name another registrant already took throws RegistrationError.

void RegisterEngine();
