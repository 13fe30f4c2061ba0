#include "meta/widgets/MetaSound.h"

#include <platform/core/Log.h>

std::function<void(std::string_view)> MetaSound::Observer;

void MetaSound::Play(std::string_view aName)
{
    if (Observer)
        Observer(aName);
    platform::LogVerbose("sound", aName);
}
