// The session interface has no code of its own; the library holds the
// medical centre's objects as they come.
#include "game/world/TCuravel.h"
