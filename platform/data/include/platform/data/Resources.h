// Resources: files under content/resources/, loaded by path without extension ("UI/GameOverView/
// GameOverView", "Flintbox/Settings", "Velmora/NameData"), through the current ContentLibrary.
//
// A missing resource gives null (or nullopt) without a log line: callers decide whether that is an error.
// A malformed one is logged. Presets and templates are cached (one instance per path). Main thread only.
#pragma once

#include <platform/data/ContentLibrary.h>
#include <platform/data/Preset.h>
#include <platform/data/TemplateRef.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform
{

class Resources
{
public:
    // The text of the first file content/resources/PATH.* (any extension).
    static std::optional<std::string> LoadText(std::string_view aPath);
    // content/resources/PATH.json as a template (Instantiate it to use it).
    static TemplateRef LoadTemplate(std::string_view aPath);
    // content/resources/PATH.json as a preset; null when missing or of another type.
    static std::shared_ptr<Preset> LoadPreset(std::string_view aPath);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view aPath)
    {
        return std::dynamic_pointer_cast<T>(LoadPreset(aPath));
    }
};

} // namespace platform
