/*
 * Turns JSON object entries into live objects, components and template instances, and translates
 * between objects and slash-separated paths. Building runs in two passes: BuildRoots or
 * BuildTemplateRoot creates everything and reads plain field values, while ReadFields queues each
 * component that has fields. ResolveReferences must follow, once all objects exist, to read the
 * fields again for references, which Lookup finds by path. The JSON has to stay alive and
 * unchanged between the passes, because the queue points into it. Bad input is logged and counted
 * through Error, and building goes on with whatever is still usable.
 */
#include "SceneBuilder.h"

#include <platform/core/Engine.h>
#include <platform/core/Log.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Template.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::data
{

namespace
{

// The keys an object entry may carry without an "unknown key" error. activeInHierarchy,
// worldPosition and worldRotation are accepted, but the builder does not apply them.
constexpr std::string_view kObjectKeys[] = {"name",       "active",   "layer",     "tag",
                                            "transform",  "components", "children", "template",
                                            "overrides",  "activeInHierarchy", "worldPosition", "worldRotation"};
constexpr std::string_view kOverrideKeys[] = {"path", "name", "active", "layer", "tag", "transform", "components"};
// Shared by new components and overrides, though "index" has a meaning only in overrides;
// AddComponents rejects it separately.
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields", "index"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};

template <std::size_t N>
bool Known(std::string_view aKey, const std::string_view (&aKeys)[N])
{
    return std::find(std::begin(aKeys), std::end(aKeys), aKey) != std::end(aKeys);
}

// Splits "Name#2" into "Name" and 2; false when there is no numeric suffix.
bool SplitIndex(std::string_view aSegment, std::string_view& aName, int& aIndex)
{
    // Searching from the end lets a name contain '#' itself: "A#1#2" splits into "A#1" and 2.
    const auto hash = aSegment.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= aSegment.size())
        return false;
    const std::string_view digits = aSegment.substr(hash + 1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must run to the end of the segment, so "Box#2b" is refused, as are a negative
    // number and one too large for an int.
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0)
        return false;
    aName = aSegment.substr(0, hash);
    aIndex = value;
    return true;
}

// Finds the living object that one path segment names. The first pass tries the segment as a
// literal name, so an object really called "Box#1" wins over the second "Box". Only then is the
// suffix read as a zero-based index among objects of the same name.
template <class Range, class NameOf>
GameObject* PickSegment(const Range& aCandidates, std::string_view aSegment, NameOf aObjectOf)
{
    for (auto* candidate : aCandidates)
    {
        GameObject* object = aObjectOf(candidate);
        if (object && object->IsAlive() && object->name() == aSegment)
            return object;
    }
    std::string_view name;
    int index = 0;
    if (!SplitIndex(aSegment, name, index))
        return nullptr;
    for (auto* candidate : aCandidates)
    {
        GameObject* object = aObjectOf(candidate);
        // The index counts down only on a living object with the right name, because the earlier
        // conditions short-circuit. For "Box#1" among Box, Lamp, Box, the first Box lowers it to
        // 0, Lamp leaves it alone and the second Box matches.
        if (object && object->IsAlive() && object->name() == name && index-- == 0)
            return object;
    }
    return nullptr;
}

GameObject* ChildSegment(GameObject& aParent, std::string_view aSegment)
{
    return PickSegment(aParent.transform().children(), aSegment,
                       [](Transform* aChild) { return &aChild->gameObject(); });
}

// Builds the segment that PickSegment can turn back into the object. It counts living siblings of
// the same name that come earlier; the first keeps its plain name, so three boxes become "Box",
// "Box#1" and "Box#2".
std::string Segment(const GameObject& aObject, const std::vector<GameObject*>& aSiblings)
{
    int index = 0;
    for (GameObject* sibling : aSiblings)
    {
        if (sibling == &aObject)
            break;
        if (sibling->IsAlive() && sibling->name() == aObject.name())
            ++index;
    }
    return index == 0 ? aObject.name() : aObject.name() + "#" + std::to_string(index);
}

} // namespace

// Walks from the object up to its root, collecting segments leaf first, and joins them in reverse.
// A root is numbered among the scene's roots, other objects among their parent's children.
std::string ObjectPath(const GameObject& aObject)
{
    std::vector<std::string> segments;
    for (const Transform* t = &aObject.transform(); t; t = t->parent())
    {
        const GameObject& object = t->gameObject();
        if (const Transform* parent = t->parent())
        {
            std::vector<GameObject*> siblings;
            siblings.reserve(parent->children().size());
            for (Transform* child : parent->children())
                siblings.push_back(&child->gameObject());
            segments.push_back(Segment(object, siblings));
        }
        else
            segments.push_back(Segment(object, object.scene().roots()));
    }
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
    {
        if (!path.empty())
            path += '/';
        path += *it;
    }
    return path;
}

// Descends one segment per round and stops with null at the first that has no match. An empty path
// yields aRoot itself, which overrides and template references rely on to address the root.
GameObject* FindChildByPath(GameObject& aRoot, std::string_view aPath)
{
    GameObject* current = &aRoot;
    while (!aPath.empty() && current)
    {
        const auto slash = aPath.find('/');
        const std::string_view segment = aPath.substr(0, slash);
        current = ChildSegment(*current, segment);
        // Without a slash the whole rest was the segment, so the path becomes empty and the loop
        // ends. "Arm/Hand" first finds Arm, leaves "Hand", then finds Hand and leaves nothing.
        aPath = slash == std::string_view::npos ? std::string_view{} : aPath.substr(slash + 1);
    }
    return current;
}

// The first segment picks a root and the rest is resolved below it. An empty path gives null here,
// because a scene has no single root that it could stand for.
GameObject* FindInRoots(const std::vector<GameObject*>& aRoots, std::string_view aPath)
{
    if (aPath.empty())
        return nullptr;
    const auto slash = aPath.find('/');
    GameObject* root = PickSegment(aRoots, aPath.substr(0, slash), [](GameObject* aObject) { return aObject; });
    if (!root)
        return nullptr;
    return slash == std::string_view::npos ? root : FindChildByPath(*root, aPath.substr(slash + 1));
}

SceneBuilder::SceneBuilder(ContentLibrary& aLibrary, Engine& aEngine, std::string aFile)
    : _library(aLibrary), _engine(aEngine), _file(std::move(aFile))
{
}

// Counts the problem as well as logging it. It does not stop the build; each caller decides what
// to skip.
void SceneBuilder::Error(std::string_view aPath, std::string_view aMessage)
{
    ++_errors;
    std::string message = "object '";
    message += aPath;
    message += "': ";
    message += aMessage;
    LogError(_file, message);
}

// Sets the scene in which Lookup later searches, so references in these entries are written as
// paths from a scene root.
void SceneBuilder::BuildRoots(const Json& aObjects, Scene& aScene)
{
    _scene = &aScene;
    for (const Json& entry : aObjects)
        BuildEntry(entry, &aScene, nullptr, {}, 0);
}

// Makes the new root the starting point for Lookup. Paths inside a template therefore leave out
// the root's own name: "" is the root and "Arm" is its child. If the entry could not be built the
// root is null and Lookup finds nothing.
GameObject* SceneBuilder::BuildTemplateRoot(const Json& aEntry, Scene& aScene)
{
    _scene = nullptr;
    GameObject* root = BuildEntry(aEntry, &aScene, nullptr, {}, 0);
    _templateRoot = root;
    return root;
}

// A template root takes precedence over the scene, so one builder resolves all its paths in one
// way.
GameObject* SceneBuilder::Lookup(std::string_view aPath) const
{
    if (_templateRoot)
        return FindChildByPath(*_templateRoot, aPath);
    if (_scene)
        return FindInRoots(_scene->roots(), aPath);
    return nullptr;
}

// Creates the object first, then applies its common values, template overrides, components and
// children, in that order. A null result means the entry was skipped together with its children.
// aParentPath serves the messages, and aDepth is 0 for a root.
GameObject* SceneBuilder::BuildEntry(const Json& aEntry, Scene* aScene, Transform* aParent,
                                     const std::string& aParentPath, int aDepth)
{
    if (!aEntry.is_object())
    {
        Error(aParentPath, "an object entry must be a JSON object, skipped");
        return nullptr;
    }
    // Bounds the recursion. Because a root has depth 0, a limit of N allows exactly N levels.
    if (aDepth >= kMaxHierarchyDepth)
    {
        Error(aParentPath, "objects nested deeper than " + std::to_string(kMaxHierarchyDepth) + " levels, skipped");
        return nullptr;
    }
    std::string name = "GameObject";
    // Remembers whether the entry itself gave a valid name, since a template instance otherwise
    // keeps the name of its template root.
    bool named = false;
    if (auto it = aEntry.find("name"); it != aEntry.end())
    {
        if (it->is_string())
        {
            name = it->get<std::string>();
            named = true;
        }
        else
            Error(aParentPath, "\"name\" must be a string");
    }

    GameObject* object = nullptr;
    auto templateKey = aEntry.find("template");
    if (templateKey != aEntry.end())
    {
        const std::string shown = aParentPath.empty() ? name : aParentPath + "/" + name;
        if (!templateKey->is_string())
        {
            Error(shown, "\"template\" must be a content path, object skipped");
            return nullptr;
        }
        TemplateRef tpl = _library.LoadTemplate(templateKey->get_ref<const std::string&>(), &_engine);
        if (!tpl || !tpl->Root())
        {
            Error(shown, "template \"" + templateKey->get<std::string>() + "\" could not be loaded, object skipped");
            return nullptr;
        }
        CopyOptions options;
        options.scene = aParent ? nullptr : aScene;
        options.parent = aParent;
        // Paths are matched by name, so a "(Clone)" suffix would keep a reference to "Door" from
        // finding an unnamed instance of a Door template.
        options.cloneSuffix = false;
        // Starts from the template's saved state; an "active" key in the entry can still change it
        // in ApplyCommon.
        options.rootActive = tpl->RootActive() ? 1 : 0;
        object = CopyHierarchy(*tpl->Root(), options);
        if (!object)
            return nullptr;
        if (named)
            object->SetName(name);
        else
            name = object->name();
    }
    else
        object = _engine.CreateGameObject(name, aParent ? nullptr : aScene, aParent);

    // Built from plain names, without the "#1" that ObjectPath adds for siblings of the same name,
    // so two such siblings show the same path in messages.
    const std::string path = aParentPath.empty() ? name : aParentPath + "/" + name;
    for (auto it = aEntry.begin(); it != aEntry.end(); ++it)
        if (!Known(it.key(), kObjectKeys))
            Error(path, "unknown key \"" + it.key() + "\", ignored");

    // Runs before the overrides, so an override without a "path", which targets the instance root,
    // has the last word. With "layer" 3 in the entry and 5 in that override, the object ends on 5.
    ApplyCommon(aEntry, *object, path);
    if (auto it = aEntry.find("overrides"); it != aEntry.end())
    {
        if (templateKey == aEntry.end())
            Error(path, "\"overrides\" needs a \"template\", ignored");
        else
            ApplyOverrides(*it, *object, path);
    }
    // Components and children of the entry come after the overrides, so overrides can reach only
    // what the template itself brought in.
    if (auto it = aEntry.find("components"); it != aEntry.end())
        AddComponents(*it, *object, path);
    if (auto it = aEntry.find("children"); it != aEntry.end())
    {
        if (!it->is_array())
            Error(path, "\"children\" must be an array");
        else
            for (const Json& child : *it)
                BuildEntry(child, nullptr, &object->transform(), path, aDepth + 1);
    }
    return object;
}

// Shared by object entries and overrides. A missing key leaves the object's current value, which
// lets an override change just one property, and a value of the wrong kind is reported and
// likewise changes nothing.
void SceneBuilder::ApplyCommon(const Json& aEntry, GameObject& aObject, const std::string& aPath)
{
    if (auto it = aEntry.find("active"); it != aEntry.end())
    {
        if (it->is_boolean())
            aObject.SetActive(it->get<bool>());
        else
            Error(aPath, "\"active\" must be a bool");
    }
    if (auto it = aEntry.find("layer"); it != aEntry.end())
    {
        // Stays negative unless a usable layer is found, so 40, true and an unknown name all end
        // in the same error below.
        int layer = -1;
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32)
            layer = it->get<int>();
        else if (it->is_string())
            layer = _library.LayerByName(it->get_ref<const std::string&>());
        if (layer < 0)
            Error(aPath, "\"layer\" must be 0..31 or a layer name, got " + data::DescribeValue(*it));
        else
            aObject.SetLayer(layer);
    }
    if (auto it = aEntry.find("tag"); it != aEntry.end())
    {
        if (it->is_string())
            aObject.SetTag(it->get_ref<const std::string&>());
        else
            Error(aPath, "\"tag\" must be a string");
    }
    if (auto it = aEntry.find("transform"); it != aEntry.end())
        ApplyTransform(*it, aObject.transform(), aPath);
}

// Position, rotation and scale are handled independently and in local space: a bad one is reported
// and keeps its current value while the others are still applied.
void SceneBuilder::ApplyTransform(const Json& aTransform, Transform& aTarget, const std::string& aPath)
{
    if (!aTransform.is_object())
    {
        Error(aPath, "\"transform\" must be an object");
        return;
    }
    for (auto it = aTransform.begin(); it != aTransform.end(); ++it)
        if (!Known(it.key(), kTransformKeys))
            Error(aPath, "unknown transform key \"" + it.key() + "\", ignored");
    // Keeps infinities and NaN out of the transform, from where they would spread to the world
    // poses of all children.
    auto finite = [](const Vector3& aV) { return std::isfinite(aV.x) && std::isfinite(aV.y) && std::isfinite(aV.z); };
    if (auto it = aTransform.find("position"); it != aTransform.end())
    {
        Vector3 v;
        if (ReadVector3(*it, v) && finite(v))
            aTarget.SetLocalPosition(v);
        else
            Error(aPath, "transform \"position\" must be [x, y, z]");
    }
    if (auto it = aTransform.find("rotation"); it != aTransform.end())
    {
        Quaternion q;
        if (ReadRotation(*it, q) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
            std::isfinite(q.w))
            aTarget.SetLocalRotation(q);
        else
            Error(aPath, "transform \"rotation\" must be [x, y, z] Euler degrees or a quaternion [x, y, z, w]");
    }
    if (auto it = aTransform.find("scale"); it != aTransform.end())
    {
        Vector3 v;
        if (ReadVector3(*it, v) && finite(v))
            aTarget.SetLocalScale(v);
        else
            Error(aPath, "transform \"scale\" must be [x, y, z]");
    }
}

// Reads plain values now and queues the component for the reference pass, since the objects its
// references name may not have been built yet. Without a "fields" object nothing is read or
// queued.
void SceneBuilder::ReadFields(Component& aComponent, const Json& aEntry, const std::string& aPath,
                              std::string_view aType)
{
    auto fields = aEntry.find("fields");
    if (fields == aEntry.end())
        return;
    if (!fields->is_object())
    {
        Error(aPath, std::string(aType) + ": \"fields\" must be an object");
        return;
    }
    FieldSite site{_file, aPath, aType};
    JsonFieldReader reader(*fields, ReadPass::Values, *this, site);
    aComponent.VisitFields(reader);
    // Done in this pass only; the second visit covers the same keys and would report each unknown
    // one twice.
    reader.ReportUnknownKeys();
    _errors += reader.Errors();
    // The Ref lets ResolveReferences notice a component that was destroyed in the meantime. The
    // JSON is held by bare address, so the document must not be freed or modified before then.
    _pending.push_back({Ref<Component>(&aComponent), &*fields, aPath, std::string(aType)});
}

// Adds the listed components in order. An entry without a known type is reported and skipped, and
// the rest of the list still goes in.
void SceneBuilder::AddComponents(const Json& aList, GameObject& aObject, const std::string& aPath)
{
    if (!aList.is_array())
    {
        Error(aPath, "\"components\" must be an array");
        return;
    }
    const ComponentRegistry& registry = _library.Registry();
    for (const Json& entry : aList)
    {
        if (!entry.is_object())
        {
            Error(aPath, "a component entry must be an object, skipped");
            continue;
        }
        auto typeKey = entry.find("type");
        if (typeKey == entry.end() || !typeKey->is_string())
        {
            Error(aPath, "component without a \"type\", skipped");
            continue;
        }
        const std::string& typeName = typeKey->get_ref<const std::string&>();
        const ComponentType* type = registry.Find(typeName);
        if (!type)
        {
            Error(aPath, "unknown component type \"" + typeName + "\", skipped");
            continue;
        }
        // "index" is refused here because it selects among existing components, while this method
        // creates new ones.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!Known(it.key(), kComponentKeys) || it.key() == "index")
                Error(aPath, typeName + ": unknown key \"" + it.key() + "\", ignored");
        Component* component = aObject.AddComponent(type->create(), type->hooks);
        component->SetTypeName(registry.StableName(*type));
        if (auto enabled = entry.find("enabled"); enabled != entry.end())
        {
            if (!enabled->is_boolean())
                Error(aPath, typeName + ": \"enabled\" must be a bool");
            else if (type->setEnabled)
                type->setEnabled(*component, enabled->get<bool>());
            else if (!enabled->get<bool>())
                Error(aPath, typeName + " has no enabled flag");
        }
        ReadFields(*component, entry, aPath, typeName);
    }
}

// Changes objects and components that a template instance already has; it creates none. Each
// override finds its target by a path relative to the instance, and one that fails is reported
// without stopping those after it.
void SceneBuilder::ApplyOverrides(const Json& aList, GameObject& aInstance, const std::string& aPath)
{
    if (!aList.is_array())
    {
        Error(aPath, "\"overrides\" must be an array");
        return;
    }
    const ComponentRegistry& registry = _library.Registry();
    for (const Json& entry : aList)
    {
        if (!entry.is_object())
        {
            Error(aPath, "an override must be an object, skipped");
            continue;
        }
        // Stays empty when there is no "path", which makes the instance root the target.
        std::string relative;
        if (auto it = entry.find("path"); it != entry.end())
        {
            if (!it->is_string())
            {
                Error(aPath, "override \"path\" must be a string, skipped");
                continue;
            }
            relative = it->get<std::string>();
        }
        GameObject* target = FindChildByPath(aInstance, relative);
        const std::string targetPath = relative.empty() ? aPath : aPath + "/" + relative;
        if (!target)
        {
            Error(targetPath, "override target not found in the template instance, skipped");
            continue;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!Known(it.key(), kOverrideKeys))
                Error(targetPath, "unknown override key \"" + it.key() + "\", ignored");
        // The new name counts at once for the overrides that follow. After "Arm" is renamed to
        // "Limb", a later override has to say "Limb/Hand".
        if (auto it = entry.find("name"); it != entry.end())
        {
            if (it->is_string())
                target->SetName(it->get_ref<const std::string&>());
            else
                Error(targetPath, "\"name\" must be a string");
        }
        ApplyCommon(entry, *target, targetPath);
        auto components = entry.find("components");
        if (components == entry.end())
            continue;
        if (!components->is_array())
        {
            Error(targetPath, "override \"components\" must be an array");
            continue;
        }
        for (const Json& c : *components)
        {
            // find is called only on an object; otherwise the iterator is end(), and the test
            // below rejects the entry before reading it.
            auto typeKey = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || typeKey == c.end() || !typeKey->is_string())
            {
                Error(targetPath, "component override without a \"type\", skipped");
                continue;
            }
            const std::string& typeName = typeKey->get_ref<const std::string&>();
            for (auto it = c.begin(); it != c.end(); ++it)
                if (!Known(it.key(), kComponentKeys))
                    Error(targetPath, typeName + ": unknown key \"" + it.key() + "\", ignored");
            // Selects among components of the same type and defaults to the first one.
            int index = 0;
            if (auto it = c.find("index"); it != c.end())
            {
                if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1000)
                {
                    Error(targetPath, typeName + ": \"index\" must be a small whole number, skipped");
                    continue;
                }
                index = it->get<int>();
            }
            const ComponentType* type = registry.Find(typeName);
            Component* found = nullptr;
            if (type)
                for (std::size_t i = 0; i < target->componentCount() && !found; ++i)
                {
                    Component* candidate = target->GetComponentAt(i);
                    // The index drops only when the type matches. With Light, Collider, Light and
                    // index 1, slot 0 lowers it to 0, slot 1 is passed over and slot 2 is taken.
                    if (candidate && candidate->IsAlive() && registry.Find(*candidate) == type && index-- == 0)
                        found = candidate;
                }
            // Also reached for an unregistered type, as the search is then skipped. Past this
            // point type is therefore not null.
            if (!found)
            {
                Error(targetPath, "override of " + typeName + ": the instance has no such component, skipped");
                continue;
            }
            if (auto enabled = c.find("enabled"); enabled != c.end())
            {
                // Stricter than AddComponents: on a type without the flag, even "enabled": true is
                // reported.
                if (enabled->is_boolean() && type->setEnabled)
                    type->setEnabled(*found, enabled->get<bool>());
                else
                    Error(targetPath, typeName + ": \"enabled\" must be a bool on a component with that flag");
            }
            ReadFields(*found, c, targetPath, typeName);
        }
    }
}

// Second pass over the queued components, in the order they were read. Call it after the whole
// hierarchy is built, so that a field can refer to an object that appears later in the JSON.
// Clearing the queue drops the pointers into the document, and a second call does nothing.
void SceneBuilder::ResolveReferences()
{
    for (const Pending& pending : _pending)
    {
        Component* component = pending.component.Get();
        if (!component)
            continue;
        FieldSite site{_file, pending.path, pending.type};
        JsonFieldReader reader(*pending.fields, ReadPass::References, *this, site);
        component->VisitFields(reader);
        _errors += reader.Errors();
    }
    _pending.clear();
}

// Resolves an object path for a reference field. JSON null is valid and clears the slot. The slot
// receives the whole object and answers false when it finds nothing of its own type there, which
// becomes a separate error from a path that leads nowhere.
bool SceneBuilder::ReadReference(const Json& aValue, ReferenceSlot& aSlot, std::string& aError)
{
    if (aValue.is_null())
    {
        aSlot.SetObject(nullptr);
        return true;
    }
    if (!aValue.is_string())
    {
        aError = "expected an object path or null";
        return false;
    }
    const std::string& path = aValue.get_ref<const std::string&>();
    GameObject* object = Lookup(path);
    if (!object)
    {
        aError = "no object at path \"" + path + "\"";
        return false;
    }
    if (!aSlot.SetObject(object))
    {
        aError = "object \"" + path + "\" has no component of the field's type";
        return false;
    }
    return true;
}

// Same rules as ReadReference, but the field holds the object itself, so no component has to
// match. On failure the field keeps its value and aError says why.
bool SceneBuilder::ReadObject(const Json& aValue, Ref<GameObject>& aObject, std::string& aError)
{
    if (aValue.is_null())
    {
        aObject.Reset();
        return true;
    }
    if (!aValue.is_string())
    {
        aError = "expected an object path or null";
        return false;
    }
    GameObject* object = Lookup(aValue.get_ref<const std::string&>());
    if (!object)
    {
        aError = "no object at path \"" + aValue.get<std::string>() + "\"";
        return false;
    }
    aObject.Reset(object);
    return true;
}

bool SceneBuilder::ReadTemplate(const Json& aValue, TemplateRef& aTemplate, std::string& aError)
{
    if (aValue.is_null())
    {
        aTemplate = {};
        return true;
    }
    if (!aValue.is_string())
    {
        aError = "expected a template path or null";
        return false;
    }
    // Loaded into a local first, so a failed load leaves the field's current template in place.
    TemplateRef loaded = _library.LoadTemplate(aValue.get_ref<const std::string&>(), &_engine);
    if (!loaded)
    {
        aError = "template \"" + aValue.get<std::string>() + "\" could not be loaded";
        return false;
    }
    aTemplate = std::move(loaded);
    return true;
}

// Takes the library as a parameter and uses no builder state, so it also works for fields read
// outside a scene. Null clears the slot; a failed load and an asset of the wrong type give
// different errors.
bool ReadLibraryAsset(ContentLibrary& aLibrary, const Json& aValue, AssetSlot& aSlot, std::string& aError)
{
    if (aValue.is_null())
    {
        aSlot.Set(nullptr);
        return true;
    }
    if (!aValue.is_string())
    {
        aError = "expected an asset path or null";
        return false;
    }
    auto asset = aLibrary.LoadPreset(aValue.get_ref<const std::string&>());
    if (!asset)
    {
        aError = "asset \"" + aValue.get<std::string>() + "\" could not be loaded";
        return false;
    }
    if (!aSlot.Set(asset))
    {
        aError = "asset \"" + aValue.get<std::string>() + "\" is not of the field's type";
        return false;
    }
    return true;
}

bool SceneBuilder::ReadAsset(const Json& aValue, AssetSlot& aSlot, std::string& aError)
{
    return ReadLibraryAsset(_library, aValue, aSlot, aError);
}

bool SceneBuilder::LayerByName(std::string_view aName, int& aLayer)
{
    // aLayer is written even when the name is unknown and is then negative, so callers have to
    // check the result before using it.
    aLayer = _library.LayerByName(aName);
    return aLayer >= 0;
}

} // namespace platform::data
