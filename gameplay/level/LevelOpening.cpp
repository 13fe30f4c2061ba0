/*
 * Lets a level start only after the boot, and otherwise stores which level to come back to before
 * loading the boot scene.
 */
#include "gameplay/level/LevelOpening.h"

#include "shell/boot/BootScene.h"
#include "shell/levels/LevelManager.h"
#include "shell/save/SaveBox.h"

#include <platform/core/GameObject.h>
#include <platform/core/Scene.h>
#include <publisher_kit/Flintbox.h>

#include <string>

bool LevelOpening::BootedOrReturn(const platform::GameObject& aEdge)
{
    if (BootScene::Loaded())
        return true;
    const std::string name = aEdge.scene().name();
    // Index 0 is a valid level, so -1 stands for an unknown scene or a kit not yet initialised;
    // the saved index then stays untouched.
    const int index = Flintbox::Initialized() ? LevelManager::GetLevelIndexByName(std::string(name)) : -1;
    if (index >= 0)
        SaveBoxLoader::Update([index](SaveBox& aBox) { aBox.levelIndex = index; });
    BootScene::LoadAndReturnTo(name, index < 0);
    return false;
}
