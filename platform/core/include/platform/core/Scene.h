// Scene: one loaded scene (its name, build index and root objects), or the persistent scene that holds
// objects marked to survive scene loads.
//
// Scenes are created and unloaded through the engine (platform/data's SceneManager loads them from files).
// A Scene stays valid until the end of the frame in which it was unloaded; isLoaded() is false from the
// unload on. Root order is creation order unless changed with SetSiblingIndex. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class Engine;
class GameObject;

class Scene
{
public:
    const std::string& name() const { return _name; }
    // Index in the build's scene list; -1 for scenes built in code and for the persistent scene.
    int buildIndex() const { return _buildIndex; }
    // Source file, when loaded from one.
    const std::string& path() const { return _path; }
    void SetPath(std::string_view aPath) { _path = aPath; }
    bool isLoaded() const { return _loaded; }
    bool isPersistent() const { return _persistent; }
    // Unique for the life of the process.
    uint32_t id() const { return _id; }
    Engine& engine() const { return *_engine; }

    size_t rootCount() const { return _roots.size(); }
    const std::vector<GameObject*>& roots() const { return _roots; }
    std::vector<GameObject*> GetRootGameObjects() const { return _roots; }
    // First root with that name (destroyed ones skipped), or null.
    GameObject* FindRoot(std::string_view aName) const;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class Engine;
    friend class EngineImpl;
    friend class GameObject;
    friend class Transform;

    Scene(Engine& aEngine, std::string_view aName, int aBuildIndex, bool aPersistent);

    Engine* _engine;
    std::string _name;
    std::string _path;
    int _buildIndex;
    uint32_t _id;
    bool _loaded = true;
    bool _persistent;
    std::vector<GameObject*> _roots;
};

} // namespace platform
