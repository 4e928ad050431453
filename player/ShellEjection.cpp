#include "player/ShellEjection.h"

#include "engine/core/TypeRegistry.h"
#include "player/FPSPlayer.h"

ShellEjection::ShellEjection()                     = default;
ShellEjection::ShellEjection(const ShellEjection&) = default;
ShellEjection::~ShellEjection()                    = default;

REGISTER_COMPONENT(ShellEjection) {}
