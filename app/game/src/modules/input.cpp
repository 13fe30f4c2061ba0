/*
 * Installs input into the engine and, when a script was named, loads it and starts playing it.
 */
#include "Module.h"

#include <platform/input/Input.h>
#include <platform/input/ScriptedInput.h>

namespace game::modules
{
extern const Module input{
    .name = "input",
    .install = [](platform::Engine& aEngine, const ModuleOptions& aOptions) {
        platform::Input::Install(aEngine);
        if (aOptions.inputScript.empty())
            return true;
        auto script = platform::ScriptedInput::LoadFile(aOptions.inputScript);
        // Input stays installed, but this result makes InstallModules report failure.
        if (!script)
            return false;
        platform::Input::PlayScript(script);
        return true;
    },
};
} // namespace game::modules
