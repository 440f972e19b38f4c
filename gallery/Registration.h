#pragma once
// The kit gallery's page components. Call once at start-up, after the kit's layers; calling it again is
// harmless. A name another registrant already took throws RegistrationError.

void RegisterKitGallery();
