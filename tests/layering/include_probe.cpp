// Compiled as an engine file would be, with the engine's include directories: the engine's own
// headers are found; with BIKEWORKS_PROBE_GAME_HEADER a game header must not be.
#ifdef BIKEWORKS_PROBE_GAME_HEADER
#include "core/tap_button.h"
#else
#include "platform/engine.h"
#endif
