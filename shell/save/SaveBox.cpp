#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <framework/ZilPlayerPrefs.h>
#include <platform/prefs/PlayerPrefs.h>

#include <algorithm>
#include <string>

namespace
{
// Every user of levelIndex indexes level records and lists with it: a corrupt value is mended where it is
// read, not at each use.
void ClampLevelIndex(SaveBox& aBox)
{
    if (aBox.levelIndex >= 0 && aBox.levelIndex <= SaveBox::MaxLevelIndex)
    {
        return;
    }
    const int32_t clamped = std::clamp(aBox.levelIndex, 0, SaveBox::MaxLevelIndex);
    A::Error("The stored levelIndex " + std::to_string(aBox.levelIndex) + " is impossible; using " +
                 std::to_string(clamped) + ".",
             "[SaveBoxLoader]");
    aBox.levelIndex = clamped;
}
} // namespace

SaveBox SaveBoxLoader::Load()
{
    SaveBox box;
    ZilPlayerPrefs::Deserialize(box);
    ClampLevelIndex(box);
    return box;
}

SaveBox& SaveBoxLoader::Load(SaveBox& aSaveBox)
{
    ZilPlayerPrefs::Deserialize(aSaveBox);
    ClampLevelIndex(aSaveBox);
    return aSaveBox;
}

bool SaveBoxLoader::Write(const SaveBox& aSaveBox)
{
    ZilPlayerPrefs::Serialize(aSaveBox);
    return platform::PlayerPrefs::Save();
}

bool SaveBoxLoader::Update(const std::function<void(SaveBox&)>& aChange)
{
    SaveBox box = Load();
    if (aChange)
    {
        aChange(box);
    }
    return Write(box);
}
