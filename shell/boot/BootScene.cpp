/*
 * Sends the game back through the boot scene, build index 0, after noting in GameData which scene
 * to return to.
 */
#include "shell/boot/BootScene.h"

#include "shell/presets/GameData.h"

#include <platform/core/Log.h>
#include <platform/data/SceneManager.h>

#include <string>

bool BootScene::Loaded()
{
    platform::SceneManager* scenes = platform::SceneManager::Current();
    return scenes && scenes->GetSceneByBuildIndex(0) != nullptr;
}

void BootScene::LoadAndReturnTo(std::string_view aReturnTo, bool aByLastScene)
{
    GameData::LastSceneLoaded = std::string(aReturnTo);
    // False leaves an earlier true in place. Both notes are made before the scene check, so they
    // remain even when nothing can be loaded.
    if (aByLastScene)
        GameData::LoadLevelByLastScene = true;
    platform::SceneManager* scenes = platform::SceneManager::Current();
    if (!scenes || scenes->sceneCountInBuildSettings() == 0)
    {
        platform::LogError("Level", "no boot scene to load for " + std::string(aReturnTo));
        return;
    }
    scenes->LoadSceneAsync(0, platform::LoadSceneMode::Single);
}
