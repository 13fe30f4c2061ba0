/*
 * Sets the data folder at install when one was given, and otherwise leaves the folder setting
 * untouched.
 */
#include "Module.h"

#include <platform/io/DataFolder.h>

namespace game::modules
{
extern const Module io{
    .name = "io",
    .install = [](platform::Engine&, const ModuleOptions& aOptions) {
        if (aOptions.dataDir)
            platform::DataFolder::Set(*aOptions.dataDir);
        return true;
    },
};
} // namespace game::modules
