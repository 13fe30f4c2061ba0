/*
 * Loads and unloads scenes, either within the call (LoadScene) or through a queue that Tick works
 * off at the end of frames. Both ways of loading end in Activate, which creates the scene, builds
 * its objects and raises sceneLoaded. Tick moves only the front entry, so a load held back by
 * allowSceneActivation also holds back everything queued after it. Attach supplies the engine and
 * the hook that runs Tick, so it has to come before any loading.
 */
#include <platform/core/Log.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneLoader.h>
#include <platform/data/SceneManager.h>

#include <future>

namespace platform
{

// One queued request. The queue holds it by pointer, so its address stays the same while the
// worker uses its text, name and parseError.
struct SceneManager::Pending
{
    enum class Kind
    {
        Load,
        Unload,
    };
    Kind kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncOperationPtr operation;
    // For a load: 0 reads the file and starts the parse, 1 collects the result, 2 waits for
    // activation. For an unload: 0 unloads, 1 reports it.
    int step = 0;
    std::string text;
    std::unique_ptr<SceneDocument> document;
    // An id rather than a pointer, because the scene may be gone when Tick reaches the entry. 0
    // means no scene had the name when the unload was requested.
    uint32_t sceneId = 0;
    // Written by the worker, so it may be read only after parsing.get() has returned.
    std::string parseError;
    // The parse of text on a worker, between the frame end that read the file and the next. Declared last:
    // it is waited for before the text, name and error it uses go.
    std::future<std::unique_ptr<SceneDocument>> parsing;
};

SceneManager::SceneManager(ContentLibrary& aLibrary) : _library(aLibrary) {}

// Defined here because destroying the queue needs the complete Pending type.
SceneManager::~SceneManager() = default;

SceneManager* SceneManager::Current()
{
    Engine* engine = Engine::Current();
    return engine ? engine->GetModule<SceneManager>() : nullptr;
}

void SceneManager::Attach(Engine& aEngine)
{
    _engine = &aEngine;
    _hook = aEngine.AddStageHook(EngineStage::EndOfFrame, StageOrder::SceneActivation, [this] { Tick(); });
}

std::unique_ptr<SceneDocument> SceneManager::ReadScene(const std::string& aName, std::string& aError)
{
    // A negative index means the name is not in the build, and is refused before a path is formed.
    if (_library.BuildIndexOf(aName) < 0)
    {
        aError = "scene \"" + aName + "\" is not in the build";
        LogError("scenes", aError);
        return nullptr;
    }
    std::optional<std::filesystem::path> file = _library.FileOf("scenes/" + aName, ".scene.json");
    if (!file)
    {
        aError = "unsafe scene name \"" + aName + "\"";
        return nullptr;
    }
    std::optional<std::string> text = _library.ReadFile(*file);
    if (!text)
    {
        aError = "scene file of \"" + aName + "\" is missing or unreadable";
        return nullptr;
    }
    return ParseSceneDocument(*text, "scenes/" + aName + ".scene.json", &aError);
}

Scene* SceneManager::Activate(const std::string& aName, const SceneDocument& aDocument, LoadSceneMode aMode)
{
    Engine& engine = *_engine;
    // Gathered before CreateScene so that the new scene is not in the list, and unloading cannot
    // disturb the walk by index.
    std::vector<Scene*> old;
    if (aMode == LoadSceneMode::Single)
        for (int i = 0; i < engine.sceneCount(); ++i)
            old.push_back(engine.GetSceneAt(i));
    Scene& scene = engine.CreateScene(aName, _library.BuildIndexOf(aName));
    scene.SetPath("scenes/" + aName + ".scene.json");
    if (aMode == LoadSceneMode::Single)
    {
        // The new scene becomes active first, so the active scene is not one of those being
        // unloaded.
        engine.SetActiveScene(scene);
        for (Scene* s : old)
            engine.UnloadScene(*s);
    }
    // The error count is not used: a scene with bad entries still comes up and is returned.
    BuildScene(aDocument, scene, _library);
    // Whatever ran before, the new scene's bodies meet the same steps on the same frames.
    engine.RestartFixedStepPhase();
    sceneLoaded.Raise(scene, aMode);
    return &scene;
}

// Finishes within the call and bypasses _queue, so it overtakes loads already waiting there.
Scene* SceneManager::LoadScene(std::string_view aName, LoadSceneMode aMode)
{
    if (!_engine)
    {
        LogError("scenes", "the scene manager is not attached to an engine");
        return nullptr;
    }
    const std::string name(aName);
    std::string error;
    std::unique_ptr<SceneDocument> document = ReadScene(name, error);
    if (!document)
        return nullptr;
    return Activate(name, *document, aMode);
}

Scene* SceneManager::LoadScene(int aBuildIndex, LoadSceneMode aMode)
{
    const std::string name = _library.SceneNameByBuildIndex(aBuildIndex);
    if (name.empty())
    {
        LogError("scenes", "no scene with build index " + std::to_string(aBuildIndex));
        return nullptr;
    }
    return LoadScene(name, aMode);
}

// Only queues the request. An unknown name is found by Tick and reported through the operation,
// not here.
AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view aName, LoadSceneMode aMode)
{
    auto pending = std::make_unique<Pending>();
    pending->kind = Pending::Kind::Load;
    pending->name = std::string(aName);
    pending->mode = aMode;
    pending->operation = std::make_shared<AsyncOperation>();
    // Copied before the move below, which leaves pending null.
    AsyncOperationPtr operation = pending->operation;
    _queue.push_back(std::move(pending));
    return operation;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int aBuildIndex, LoadSceneMode aMode)
{
    std::string name = _library.SceneNameByBuildIndex(aBuildIndex);
    if (name.empty())
        name = "#" + std::to_string(aBuildIndex); // fails on the first frame end, like any unknown name
    return LoadSceneAsync(name, aMode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view aName)
{
    Scene* scene = GetSceneByName(aName);
    // Still queued, with sceneId 0, so the failure arrives through the operation at a frame end
    // like other failures.
    if (!scene)
    {
        auto operation = std::make_shared<AsyncOperation>();
        auto pending = std::make_unique<Pending>();
        pending->kind = Pending::Kind::Unload;
        pending->name = std::string(aName);
        pending->operation = operation;
        _queue.push_back(std::move(pending));
        return operation;
    }
    return UnloadSceneAsync(*scene);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene& aScene)
{
    auto pending = std::make_unique<Pending>();
    pending->kind = Pending::Kind::Unload;
    pending->name = aScene.name();
    pending->sceneId = aScene.id();
    pending->operation = std::make_shared<AsyncOperation>();
    AsyncOperationPtr operation = pending->operation;
    _queue.push_back(std::move(pending));
    return operation;
}

// Takes the front entry one stage further per call. A load that is at the front at the end of
// frame N has its file read then; at the end of frame N+1 its parse is collected and, if allowed,
// the scene is activated.
void SceneManager::Tick()
{
    if (_queue.empty())
        return;
    Pending& pending = *_queue.front();
    AsyncOperation& operation = *pending.operation;
    // Frees the entry once the returned pointer goes, so a caller that drops the result must
    // return without using pending again.
    auto finish = [&](bool aSucceeded, std::string aError) {
        // Completion handlers may queue more work: take the entry out first.
        std::unique_ptr<Pending> done = std::move(_queue.front());
        _queue.pop_front();
        done->operation->MarkDone(aSucceeded, std::move(aError));
        return done;
    };

    if (pending.kind == Pending::Kind::Unload)
    {
        if (pending.step == 0)
        {
            Scene* scene = pending.sceneId ? _engine->FindScene(pending.sceneId) : nullptr;
            if (!scene || !scene->isLoaded() || scene->isPersistent())
            {
                const std::string error = "scene \"" + pending.name + "\" is not loaded";
                LogError("scenes", "cannot unload: " + error);
                finish(false, error);
                return;
            }
            _engine->UnloadScene(*scene);
            operation.progress = 0.5f;
            // The entry stays in front, so completion and sceneUnloaded follow on the next Tick.
            pending.step = 1;
            return;
        }
        // Kept alive because the event below still needs the name.
        auto done = finish(true, {});
        sceneUnloaded.Raise(done->name);
        return;
    }

    switch (pending.step)
    {
    case 0: {
        std::optional<std::filesystem::path> file;
        // Stays empty both for a name outside the build and for one FileOf refuses; the two share
        // one error message.
        if (_library.BuildIndexOf(pending.name) >= 0)
            file = _library.FileOf("scenes/" + pending.name, ".scene.json");
        std::optional<std::string> text = file ? _library.ReadFile(*file) : std::nullopt;
        if (!text)
        {
            std::string error = file ? "scene file of \"" + pending.name + "\" is missing or unreadable"
                                     : "scene \"" + pending.name + "\" is not in the build";
            if (!file)
                LogError("scenes", error);
            finish(false, std::move(error));
            return;
        }
        pending.text = std::move(*text);
        // The parse is the dear part of a load and touches nothing but the text: it runs beside the next
        // frame, which then waits for it, so the scene still comes up on the same frame.
        Pending* parsed = &pending;
        // The async policy forces a separate thread; the default could put the parse off until
        // get(). Until then this thread must not change text, name or parseError.
        pending.parsing = std::async(std::launch::async, [parsed] {
            return ParseSceneDocument(parsed->text, "scenes/" + parsed->name + ".scene.json", &parsed->parseError);
        });
        operation.progress = 0.45f;
        pending.step = 1;
        return;
    }
    case 1: {
        // Blocks until the worker is done, and rethrows anything it threw.
        pending.document = pending.parsing.get();
        std::string error = std::move(pending.parseError);
        pending.text.clear();
        if (!pending.document)
        {
            finish(false, std::move(error));
            return;
        }
        operation.progress = 0.9f;
        pending.step = 2;
        // Falls through so that an allowed scene activates in this same frame.
        [[fallthrough]];
    }
    default:
        // While this is false the load rests at progress 0.9 and is asked again on each Tick.
        if (!operation.allowSceneActivation)
            return;
        {
            // Taken out before Activate, as sceneLoaded handlers may queue more. MarkDone comes
            // last, so a finished operation means the scene is built.
            std::unique_ptr<Pending> done = std::move(_queue.front());
            _queue.pop_front();
            Activate(done->name, *done->document, done->mode);
            done->operation->MarkDone(true);
        }
        return;
    }
}

// Before Attach, this and the lookups below answer as if there were no scenes.
int SceneManager::sceneCount() const
{
    return _engine ? _engine->sceneCount() : 0;
}

Scene* SceneManager::GetSceneAt(int aIndex) const
{
    return _engine ? _engine->GetSceneAt(aIndex) : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view aName) const
{
    return _engine ? _engine->GetSceneByName(aName) : nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int aBuildIndex) const
{
    return _engine ? _engine->GetSceneByBuildIndex(aBuildIndex) : nullptr;
}

// Needs Attach first: a reference has no way to say that there is no scene.
Scene& SceneManager::GetActiveScene() const
{
    return _engine->activeScene();
}

bool SceneManager::SetActiveScene(Scene& aScene)
{
    return _engine && _engine->SetActiveScene(aScene);
}

int SceneManager::sceneCountInBuildSettings() const
{
    return static_cast<int>(_library.BuildScenes().size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int aBuildIndex) const
{
    return _library.SceneNameByBuildIndex(aBuildIndex);
}

int SceneManager::GetBuildIndexByName(std::string_view aName) const
{
    return _library.BuildIndexOf(aName);
}

bool SceneManager::IsSceneInBuild(std::string_view aName) const
{
    return _library.BuildIndexOf(aName) >= 0;
}

} // namespace platform
