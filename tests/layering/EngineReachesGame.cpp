// Built against the engine's include path only: the game header must not be found.
#include "engine/scene/Node.h"
#include "hub/MainMenu.h"
