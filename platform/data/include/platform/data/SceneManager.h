// SceneManager: loads the build's scenes from content files into an engine, unloads them, and answers
// scene queries by name and build index.
//
// Add it to an engine once: `engine.AddModule(std::make_unique<SceneManager>(library))`; the static
// facade (SceneManager::Current()) finds it on the current engine.
//
// Loads (scene names are those of content/build.json; a name outside the build fails):
// - LoadScene: synchronous. Single mode first unloads every loaded scene but the persistent one (their
//   objects get OnDisable / OnDestroy at the end of this frame), then the new scene is built and becomes
//   active; Additive adds it beside the others. Awakes run inside the call; Starts on the next frame.
// - LoadSceneAsync: the file is read on the next frame end and parsed on a worker thread until the one
//   after, which waits for it (progress 0.45, then 0.9), and progress stays at 0.9 while
//   allowSceneActivation is false. On the first frame end with
//   activation allowed the objects are created and awoken and the operation completes (isDone, progress 1,
//   `completed` raised); their Starts run on the next frame. Operations run one after another in request
//   order: a load held before activation holds the ones queued behind it.
// - UnloadSceneAsync: on the next frame end the scene is unloaded (its objects are marked destroyed and
//   drop out of queries at once); the operation completes on the frame end after that, when every
//   OnDisable / OnDestroy has run. Unloading the last loaded scene is allowed (an empty "Untitled" scene
//   becomes active); the persistent scene cannot be unloaded.
// A missing, unreadable or malformed scene file fails the load: one logged error, a null scene or an
// operation with succeeded == false, nothing created. Bad entries inside a valid file are logged and
// skipped (SceneLoader.h).
//
// Frame stage: async work runs in EndOfFrame hooks. Events: sceneLoaded after a scene's Awakes, with its
// mode; sceneUnloaded when an unload completes (the scene is gone from the loaded list by then). Handlers
// may start further loads. Main thread only (the parse's worker touches nothing else; a malformed file's
// error is logged from it).
#pragma once

#include <platform/core/AsyncOperation.h>
#include <platform/core/Engine.h>
#include <platform/core/Event.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace platform
{

class ContentLibrary;
class SceneDocument;

enum class LoadSceneMode
{
    Single,
    Additive,
};

class SceneManager final : public IEngineModule
{
public:
    explicit SceneManager(ContentLibrary& aLibrary);
    ~SceneManager() override;

    // The manager of the current engine, or null.
    static SceneManager* Current();

    void Attach(Engine& aEngine) override;

    // ---- loading ----
    // The new scene, or null after a logged error.
    Scene* LoadScene(std::string_view aName, LoadSceneMode aMode = LoadSceneMode::Single);
    Scene* LoadScene(int aBuildIndex, LoadSceneMode aMode = LoadSceneMode::Single);
    // Never null; a failure shows in the operation (isDone with succeeded false).
    AsyncOperationPtr LoadSceneAsync(std::string_view aName, LoadSceneMode aMode = LoadSceneMode::Single);
    AsyncOperationPtr LoadSceneAsync(int aBuildIndex, LoadSceneMode aMode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(std::string_view aName);
    AsyncOperationPtr UnloadSceneAsync(Scene& aScene);

    // ---- queries over the loaded scenes (the persistent scene not counted) ----
    int sceneCount() const;
    Scene* GetSceneAt(int aIndex) const;
    Scene* GetSceneByName(std::string_view aName) const;
    Scene* GetSceneByBuildIndex(int aBuildIndex) const;
    Scene& GetActiveScene() const;
    bool SetActiveScene(Scene& aScene);

    // ---- the build ----
    int sceneCountInBuildSettings() const;
    // "" for an index out of range.
    std::string GetSceneNameByBuildIndex(int aBuildIndex) const;
    // -1 when the name is not in the build.
    int GetBuildIndexByName(std::string_view aName) const;
    bool IsSceneInBuild(std::string_view aName) const;

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<const std::string&> sceneUnloaded;

    ContentLibrary& Library() const { return _library; }
    Engine& engine() const { return *_engine; }
    // Load and unload operations not yet done.
    std::size_t pendingOperations() const { return _queue.size(); }

private:
    struct Pending;

    std::unique_ptr<SceneDocument> ReadScene(const std::string& aName, std::string& aError);
    Scene* Activate(const std::string& aName, const SceneDocument& aDocument, LoadSceneMode aMode);
    void Tick();

    ContentLibrary& _library;
    Engine* _engine = nullptr;
    StageHookId _hook = 0;
    std::deque<std::unique_ptr<Pending>> _queue;
};

} // namespace platform
