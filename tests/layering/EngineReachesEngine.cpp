// Built against the engine's include path only: the engine's own headers are found.
#include "engine/scene/Director.h"
