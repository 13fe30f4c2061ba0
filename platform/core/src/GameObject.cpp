/*
 * Implements the object, component and scene side of the engine: building objects, finding them by
 * name, path or tag, switching them on and off, and delivering named messages. A component enters
 * through AttachComponent, which records its owner and hook mask and then either refreshes it,
 * leaves it to an open batch, or marks it along with a dying object. Changes to the active and
 * enabled flags are stored first and then handed to EngineImpl, which brings the hooks in line.
 * Messages travel from an object to its components' handler tables, and Ref guards detect objects
 * that die while handlers run.
 */
#include "EngineInternal.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace platform
{

namespace
{
constexpr const char* kWhere = "engine";
}

// ---------------------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(Engine& aEngine, Scene& aScene, std::string_view aName)
    : _engine(&aEngine), _scene(&aScene), _name(aName)
{
    // The pointer is kept before ownership moves into the component list, because transform() on
    // any component reads _transform. AttachComponent is called directly since AddComponent
    // refuses a Transform.
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    AttachComponent(std::move(t), HooksOf<Transform>());
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view aName, Transform* aParent)
{
    // A parent decides the engine, so a child lands in its parent's engine even when another one
    // is current.
    Engine* e = aParent ? &aParent->gameObject().engine() : Engine::Current();
    if (!e)
    {
        LogError(kWhere, "GameObject::Create with no engine");
        return nullptr;
    }
    return e->CreateGameObject(aName, nullptr, aParent);
}


// A name without a slash is matched against single objects. With a slash, the first part must name
// an active root and the rest is resolved below it: "/World/Gate/Lock" looks for root "World",
// then "Gate/Lock" from its transform.
GameObject* GameObject::Find(std::string_view aNameOrPath)
{
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    std::string_view path = aNameOrPath;
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    GameObject* result = nullptr;
    if (slash == std::string_view::npos)
    {
        e->ForEachGameObjectUntil(
            [&](GameObject& aObject) {
                if (aObject.name() == path)
                    result = &aObject;
                return result != nullptr;
            },
            false);
        return result;
    }
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    // Root names may repeat, so a root whose subtree lacks the path does not end the search; the
    // next root of that name is tried. The target itself must be active too.
    auto tryScene = [&](Scene& aScene) {
        for (GameObject* root : aScene.roots())
            if (root->IsAlive() && root->activeInHierarchy() && root->name() == rootName)
                if (Transform* t = root->transform().Find(rest))
                    if (t->gameObject().activeInHierarchy())
                        return &t->gameObject();
        return static_cast<GameObject*>(nullptr);
    };
    // Loaded scenes are searched in index order and the persistent scene comes last, so a match in
    // a loaded scene wins.
    for (int i = 0; i < e->sceneCount() && !result; ++i)
        result = tryScene(*e->GetSceneAt(i));
    if (!result)
        result = tryScene(e->persistentScene());
    return result;
}

GameObject* GameObject::FindWithTag(std::string_view aTag)
{
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    GameObject* result = nullptr;
    e->ForEachGameObjectUntil(
        [&](GameObject& aObject) {
            if (aObject.CompareTag(aTag))
                result = &aObject;
            return result != nullptr;
        },
        false);
    return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view aTag)
{
    std::vector<GameObject*> out;
    if (Engine* e = Engine::Current())
        e->ForEachGameObject(
            [&](GameObject& aObject) {
                if (aObject.CompareTag(aTag))
                    out.push_back(&aObject);
            },
            false);
    return out;
}

namespace
{
// One counter for the whole process, shared by all objects. Two equal readings mean SetLayer
// changed no layer in between; rejected values and repeats of the current layer leave it alone.
std::uint64_t gLayerChanges = 0;
} // namespace

void GameObject::SetLayer(int aLayer)
{
    if (aLayer < 0 || aLayer > 31)
    {
        LogError(Path(), "layer " + std::to_string(aLayer) + " is outside 0..31; kept " + std::to_string(_layer));
        return;
    }
    if (aLayer != _layer)
        ++gLayerChanges;
    _layer = aLayer;
}

std::uint64_t GameObject::LayerChanges()
{
    return gLayerChanges;
}

void GameObject::SetActive(bool aActive)
{
    if (_activeSelf == aActive)
        return;
    // The flag is stored even on an object marked for destruction, but its subtree is then not
    // walked, so this call triggers no enable or disable hooks.
    _activeSelf = aActive;
    if (_marked)
        return;
    EngineImpl::PropagateActive(*this);
}

std::string GameObject::Path() const
{
    // Built from the leaf upwards by prepending each parent: "Lock" becomes "Gate/Lock", then
    // "World/Gate/Lock".
    std::string path = _name;
    for (Transform* p = _transform->parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

// Takes ownership in every case: a refused component is destroyed on return, and the caller gets
// null.
Component* GameObject::AddComponent(std::unique_ptr<Component> aComponent, ComponentHookMask aHooks)
{
    if (!aComponent)
    {
        LogError(Path(), "AddComponent: null component");
        return nullptr;
    }
    // The remembered cast: a pool of copies adds thousands of components in one frame.
    if (detail::ComponentCast<Transform>(aComponent.get()))
    {
        LogError(Path(), "AddComponent: every object already has a Transform");
        return nullptr;
    }
    Component* raw = aComponent.get();
    AttachComponent(std::move(aComponent), aHooks);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> aComponent, ComponentHookMask aHooks)
{
    Component* c = aComponent.get();
    c->_gameObject = this;
    c->_hooks = aHooks;
    // The object's mask is the union of its components' masks; attaching only ever adds bits.
    _componentHooks |= aHooks;
    _components.push_back(std::move(aComponent));
    Engine::Impl& im = _engine->impl();
    if (_marked)
    {
        // Added to an object on its way out: it goes with the object, no hooks.
        EngineImpl::MarkComponent(im, *c);
        return;
    }
    // While a batch is open the component is only queued, so Awake and OnEnable do not run inside
    // this call.
    if (im.batchDepth > 0)
    {
        c->_batched = true;
        im.batch.emplace_back(c);
        return;
    }
    EngineImpl::Refresh(*c);
}

// Returns how many components had a handler for the name, not how many objects were reached.
// Activity is not checked here.
int GameObject::SendMessage(std::string_view aName, const MessageArg& aArg)
{
    int n = 0;
    const Ref<GameObject> self(this);
    for (size_t i = 0; i < _components.size();)
    {
        Component* c = _components[i].get();
        if (!c->_marked && c->ReceiveMessage(aName, aArg))
            ++n;
        // A handler may destroy this very object, so the Ref is tested before _components is
        // touched again.
        if (!self)
            break;
        // A handler may have removed components at once: carry on after this one wherever it now sits, or
        // at the same index when it was the one removed.
        if (_components[std::min(i, _components.size() - 1)].get() == c)
            ++i;
        else
            for (size_t j = 0; j < _components.size(); ++j)
                if (_components[j].get() == c)
                {
                    // If the handler at index 2 removed component 0, the current one now sits at 1
                    // and the walk resumes at 2, the former index 3. Without the search that
                    // component would be skipped.
                    i = j + 1;
                    break;
                }
    }
    return n;
}

int GameObject::BroadcastMessage(std::string_view aName, const MessageArg& aArg)
{
    if (!IsAlive())
        return 0;
    int n = SendMessage(aName, aArg);
    // Children are copied into Refs first because handlers may reparent or destroy siblings during
    // the walk. Dead entries resolve to null, and an inactive child cuts off its whole subtree.
    std::vector<Ref<GameObject>> children;
    for (Transform* child : _transform->children())
        children.emplace_back(&child->gameObject());
    for (auto& r : children)
        if (GameObject* go = r.Get())
            if (go->activeInHierarchy())
                n += go->BroadcastMessage(aName, aArg);
    return n;
}

int GameObject::SendMessageUpwards(std::string_view aName, const MessageArg& aArg)
{
    int n = 0;
    Ref<GameObject> current(this);
    while (GameObject* go = current.Get())
    {
        n += go->SendMessage(aName, aArg);
        if (!current)
            break;
        // The parent is read after the handlers ran, so a reparenting done by one of them decides
        // where the message goes next.
        Transform* p = go->transform().parent();
        current = p ? &p->gameObject() : nullptr;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Component

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const
{
    return *_gameObject->_transform;
}

const std::string& Component::name() const
{
    return _gameObject->name();
}

const std::string& Component::tag() const
{
    return _gameObject->tag();
}

bool Component::CompareTag(std::string_view aTag) const
{
    return _gameObject->CompareTag(aTag);
}

bool Component::isActiveAndEnabled() const
{
    // False before the component is attached, since _gameObject is still null then.
    return !_marked && _enabled && _gameObject && _gameObject->activeInHierarchy() && !_gameObject->_marked;
}

std::string_view Component::TypeName() const
{
    if (!_typeName.empty())
        return _typeName;
    // Demangling is done once per type. Map elements keep their address when the table grows, so
    // the returned view stays valid.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index key(typeid(*this));
    auto it = names.find(key);
    if (it == names.end())
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
        std::string name = (status == 0 && demangled) ? demangled : key.name();
        // __cxa_demangle allocates with malloc, so the buffer is released with free, which accepts
        // null after a failure.
        std::free(demangled);
        if (name.rfind("platform::", 0) == 0)
            name.erase(0, 10);
        it = names.emplace(key, std::move(name)).first;
    }
    return it->second;
}

std::string Component::Path() const
{
    return _gameObject->Path() + " (" + std::string(TypeName()) + ")";
}

void Component::SetEnabledState(bool aEnabled)
{
    if (_enabled == aEnabled)
        return;
    _enabled = aEnabled;
    // Before attachment only the flag is stored; there is no engine state to update yet.
    if (!_marked && _gameObject)
        EngineImpl::UpdateLive(*this);
}

void Component::RegisterMessage(std::string_view aName, MessageHandler aHandler)
{
    auto handler = std::make_shared<MessageHandler>(std::move(aHandler));
    for (auto& m : _messages)
        if (m.name == aName)
        {
            // A name has at most one handler. Replacing swaps the shared pointer, so a call in
            // progress keeps the old function alive through its own copy.
            m.handler = std::move(handler);
            return;
        }
    _messages.push_back({std::string(aName), std::move(handler)});
}

void Component::RegisterMessage(std::string_view aName, std::function<void()> aHandler)
{
    RegisterMessage(aName, MessageHandler([h = std::move(aHandler)](const MessageArg&) { h(); }));
}

void Component::UnregisterMessage(std::string_view aName)
{
    for (size_t i = 0; i < _messages.size(); ++i)
        if (_messages[i].name == aName)
        {
            _messages.erase(_messages.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool Component::HasMessage(std::string_view aName) const
{
    for (const auto& m : _messages)
        if (m.name == aName)
            return true;
    return false;
}

bool Component::ReceiveMessage(std::string_view aName, const MessageArg& aArg)
{
    if (_marked)
        return false;
    for (const auto& m : _messages)
        if (m.name == aName)
        {
            // Held so the handler survives being replaced or unregistered while it runs.
            std::shared_ptr<MessageHandler> handler = m.handler;
            if (*handler)
                (*handler)(aArg);
            // Must leave the loop here: the handler may have changed _messages, which would
            // invalidate the iteration. An empty handler still counts as received.
            return true;
        }
    return false;
}

int Component::SendMessage(std::string_view aName, const MessageArg& aArg)
{
    return _gameObject->SendMessage(aName, aArg);
}

// ---------------------------------------------------------------------------------------------------------
// Scene

namespace
{
// Ids start at 1 and are shared by the scenes of all engines in the process.
uint32_t NextSceneId()
{
    static uint32_t next = 0;
    return ++next;
}
} // namespace

Scene::Scene(Engine& aEngine, std::string_view aName, int aBuildIndex, bool aPersistent)
    : _engine(&aEngine), _name(aName), _buildIndex(aBuildIndex), _id(NextSceneId()), _persistent(aPersistent)
{
}

GameObject* Scene::FindRoot(std::string_view aName) const
{
    // Roots being destroyed can still be listed, hence the IsAlive test. Inactive roots do match,
    // unlike in GameObject::Find.
    for (GameObject* go : _roots)
        if (go->IsAlive() && go->name() == aName)
            return go;
    return nullptr;
}

} // namespace platform
