#include "web/TournamentManager.h"

#include "engine/core/TypeRegistry.h"

REGISTER_COMPONENT(TournamentManager) {}
