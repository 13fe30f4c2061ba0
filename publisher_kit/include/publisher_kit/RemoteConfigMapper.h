// Maps a remote configuration document onto TolvarenRemoteJSONConfig.
//
// The whole document maps or nothing does: a value of the wrong type anywhere, a null or missing
// `game_config` where the document has one as null, a null element inside a list, or an empty `Levels`
// list rejects it and leaves the caller's current record untouched. A key that is absent or null keeps
// the field's default; keys that no field names are ignored.
#pragma once

#include "publisher_kit/FlintboxConfig.h"

#include <optional>
#include <string>
#include <string_view>

struct RemoteConfigMapResult
{
    std::optional<TolvarenRemoteJSONConfig> document;
    std::string error; // where and why, when the document was rejected
};

RemoteConfigMapResult MapRemoteConfigDocument(std::string_view aText);
