#pragma once
// The framework's component types. Call once at start-up, after the layers
// below; calling it again is harmless. A name another registrant already took throws RegistrationError.

void RegisterFramework();
