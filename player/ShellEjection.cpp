#include "player/ShellEjection.h"

#include "engine/core/TypeRegistry.h"
#include "player/FPSPlayer.h"

ShellEjection::ShellEjection()                     = default;
ShellEjection::ShellEjection(const ShellEjection&) = default;
ShellEjection::~ShellEjection()                    = default;

REGISTER_COMPONENT(ShellEjection) {
    type.Field("FPSPlayerComponent", &ShellEjection::FPSPlayerComponent)
        .Field("playerObj", &ShellEjection::playerObj)
        .Field("gunObj", &ShellEjection::gunObj)
        .Field("lerpShell", &ShellEjection::lerpShell);
}
