#pragma once

#include <QPalette>

// The palette of the host's own windows (share, print): the application's in
// the light theme, a dark one matching the app's dark theme otherwise.
QPalette dialogPalette();
