// A headless world for tests: an engine on a manual clock, an in-memory preference store and a component
// registry, both made current, and what a test chooses of the rest:
//
//     HeadlessWorld world;
//     world.Register({platform::RegisterUiComponents, RegisterMetaComponents})
//         .LoadContent()                              // the game's content folder, made current
//         .With(platform::AddTweenModule)             // any "add to the engine" function
//         .AddScenes();                               // a scene manager over that content
//     world.engine->RunFrames(60, 1.0f / 60.0f);
//
// A fixture may derive from it (class MyTest : public ::testing::Test, protected HeadlessWorld), so its
// tests name engine, store, registry, library and scenes directly. Only the core, data and prefs modules
// are named here (the arm64 build has no window modules); the rest come in through With, from the test
// that links them. Destruction undoes it in reverse: the engine first (its components' OnDestroy may still
// read the store and the registry), then the library, the registry and the store, each no longer current.
#pragma once

#include <platform/core/Engine.h>
#include <platform/data/ComponentRegistry.h>
#include <platform/data/ContentLibrary.h>
#include <platform/data/SceneManager.h>
#include <platform/prefs/PlayerPrefs.h>
#include <platform/prefs/PreferenceStore.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>

class HeadlessWorld
{
public:
    using Registration = void (*)(platform::ComponentRegistry&);

    // aStore: a store the test keeps (one that outlives worlds, as a player's across restarts); null: the
    // world's own in-memory store (store).
    explicit HeadlessWorld(platform::PreferenceStore* aStore = nullptr, platform::EngineSettings aSettings = {})
        : store(aStore ? nullptr : platform::PreferenceStore::CreateInMemory()),
          engine(std::make_unique<platform::Engine>(aSettings)), _prefs(aStore ? aStore : store.get())
    {
        platform::PlayerPrefs::SetCurrent(_prefs);
        platform::ComponentRegistry::SetCurrent(&registry);
    }

    ~HeadlessWorld()
    {
        engine.reset();
        if (platform::ContentLibrary::Current() == library.get())
            platform::ContentLibrary::SetCurrent(nullptr);
        library.reset();
        if (platform::ComponentRegistry::Current() == &registry)
            platform::ComponentRegistry::SetCurrent(nullptr);
        if (platform::PlayerPrefs::HasCurrent() && &platform::PlayerPrefs::Current() == _prefs)
            platform::PlayerPrefs::SetCurrent(nullptr);
    }

    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    // Component types the content and the test's objects use.
    HeadlessWorld& Register(std::initializer_list<Registration> aRegistrations)
    {
        for (Registration registration : aRegistrations)
            registration(registry);
        return *this;
    }

    // The content library over aRoot (the game's content folder unless named), made current. Register
    // first: templates and scenes are read through the registry.
    HeadlessWorld& LoadContent(const std::filesystem::path& aRoot = std::filesystem::path(GAME_SOURCE_DIR) /
                                                                    "content")
    {
        library = std::make_unique<platform::ContentLibrary>(aRoot, registry);
        platform::ContentLibrary::SetCurrent(library.get());
        return *this;
    }

    // A scene manager over the content (LoadContent first).
    HeadlessWorld& AddScenes()
    {
        scenes = engine->AddModule(std::make_unique<platform::SceneManager>(*library));
        return *this;
    }

    // Calls aAdd(engine): AddTweenModule, AddAnimatorModule, InstallPhysics, Input::Install, ...
    template <class F> HeadlessWorld& With(F&& aAdd)
    {
        std::forward<F>(aAdd)(*engine);
        return *this;
    }

    // Declared in the order they are made.
    std::unique_ptr<platform::PreferenceStore> store;
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::ContentLibrary> library;
    std::unique_ptr<platform::Engine> engine;
    platform::SceneManager* scenes = nullptr;

private:
    platform::PreferenceStore* _prefs = nullptr;
};
