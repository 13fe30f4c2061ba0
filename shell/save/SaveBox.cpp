#include "shell/save/SaveBox.h"

#include <framework/ZilPlayerPrefs.h>
#include <platform/prefs/PlayerPrefs.h>

SaveBox SaveBoxLoader::Load()
{
    SaveBox box;
    ZilPlayerPrefs::Deserialize(box);
    return box;
}

SaveBox& SaveBoxLoader::Load(SaveBox& aSaveBox)
{
    ZilPlayerPrefs::Deserialize(aSaveBox);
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
