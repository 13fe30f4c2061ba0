// Builds object entries of scene and template files into an engine (private to platform/data).
#pragma once

#include "FieldIO.h"

#include <platform/core/Ref.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class ContentLibrary;
class Engine;
class GameObject;
class Scene;
class Transform;
class Component;
} // namespace platform

namespace platform::data
{

// Deepest object hierarchy a file may describe.
constexpr int kMaxHierarchyDepth = 64;

// Object path of aObject from its scene's roots, with "#n" after a name shared by earlier siblings.
std::string ObjectPath(const GameObject& aObject);
// The object below aRoot (aRoot itself for "") or among aRoots (first segment) at a path as above.
GameObject* FindChildByPath(GameObject& aRoot, std::string_view aPath);
GameObject* FindInRoots(const std::vector<GameObject*>& aRoots, std::string_view aPath);

// An asset field's value (a preset path or null) loaded through aLibrary into aSlot; scene, template and
// preset files read assets alike.
bool ReadLibraryAsset(ContentLibrary& aLibrary, const Json& aValue, AssetSlot& aSlot, std::string& aError);

class SceneBuilder final : public ReadEnvironment
{
public:
    SceneBuilder(ContentLibrary& aLibrary, Engine& aEngine, std::string aFile);

    // Scene scope: the entries become roots of aScene; paths start at aScene's roots.
    void BuildRoots(const Json& aObjects, Scene& aScene);
    // Template scope: one entry becomes a root of aScene; paths are relative to it ("" is the root).
    GameObject* BuildTemplateRoot(const Json& aEntry, Scene& aScene);
    // Second pass: references and callback lists, once every object exists.
    void ResolveReferences();
    int Errors() const { return _errors; }

    bool ReadReference(const Json& aValue, ReferenceSlot& aSlot, std::string& aError) override;
    bool ReadObject(const Json& aValue, Ref<GameObject>& aObject, std::string& aError) override;
    bool ReadTemplate(const Json& aValue, TemplateRef& aTemplate, std::string& aError) override;
    bool ReadAsset(const Json& aValue, AssetSlot& aSlot, std::string& aError) override;
    bool LayerByName(std::string_view aName, int& aLayer) override;

private:
    struct Pending
    {
        Ref<Component> component;
        const Json* fields;
        std::string path;
        std::string type;
    };

    GameObject* BuildEntry(const Json& aEntry, Scene* aScene, Transform* aParent, const std::string& aParentPath,
                           int aDepth);
    void ApplyCommon(const Json& aEntry, GameObject& aObject, const std::string& aPath);
    void ApplyTransform(const Json& aTransform, Transform& aTarget, const std::string& aPath);
    void AddComponents(const Json& aList, GameObject& aObject, const std::string& aPath);
    void ApplyOverrides(const Json& aList, GameObject& aInstance, const std::string& aPath);
    void ReadFields(Component& aComponent, const Json& aEntry, const std::string& aPath, std::string_view aType);
    GameObject* Lookup(std::string_view aPath) const;
    void Error(std::string_view aPath, std::string_view aMessage);

    ContentLibrary& _library;
    Engine& _engine;
    std::string _file;
    Scene* _scene = nullptr;
    GameObject* _templateRoot = nullptr;
    std::vector<Pending> _pending;
    int _errors = 0;
};

} // namespace platform::data
