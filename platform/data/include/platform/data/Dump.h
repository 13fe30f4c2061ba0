// Dumps of loaded objects as JSON text: what `game --dump` writes and what tests compare.
//
// Form: {"frame": N, "scenes": [{"name", "buildIndex", "active" (is the active scene), "objects": [...]}]}
// with the persistent scene last (named "DontDestroyOnLoad", template prototypes left out). Each object:
// {"name", "active", "activeInHierarchy", "layer", "tag", "transform": {"position", "rotation" [x,y,z,w],
// "scale"} (local), "worldPosition", "worldRotation", "components": [{"type", "enabled", "fields"}],
// "children"}. Fields are written as scene files read them (references as paths from the scene's roots),
// so a dumped scene's "objects" load back as a scene file. Components of unregistered types are written
// with their C++ type name. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace platform
{

class Engine;
class GameObject;
class Scene;

// aIndent < 0 writes one line.
std::string DumpEngine(const Engine& aEngine, int aIndent = 2);
std::string DumpScene(const Scene& aScene, int aIndent = 2);
std::string DumpObject(const GameObject& aObject, int aIndent = 2);
// Writes DumpEngine to aFile (through a temporary file and a rename); false after a logged error.
bool WriteDump(const Engine& aEngine, const std::filesystem::path& aFile);

} // namespace platform
