#pragma once
// The render kit's component types. Call once at start-up, after the layers
// below; calling it again is harmless. A name another registrant already took throws RegistrationError.

void RegisterKitRender();
