// How the start edge of a main or ball level opens its scene. After the boot the level starts at once; a
// scene opened alone (`--scene`, the level table) is remembered and the boot is loaded, which comes back
// to it, as a level's own start does on the phone.
#pragma once

namespace platform
{
class GameObject;
}

namespace LevelOpening
{
// True when the boot has run. Otherwise saves the scene's level index (when the kit knows the scene),
// loads the boot to return to the scene of aEdge and answers false.
bool BootedOrReturn(const platform::GameObject& aEdge);
} // namespace LevelOpening
