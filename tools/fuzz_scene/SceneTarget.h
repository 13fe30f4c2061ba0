// What the probe and the fuzzer run on one input: parse it as a scene file, build it into a fresh scene
// of a headless engine, dump it, unload it, and run a frame so the destroy hooks run.
#pragma once

#include <cstddef>
#include <string>

namespace scenefuzz
{

struct Outcome
{
    bool document = false;  // parsed as a scene document
    std::size_t objects = 0; // objects created
    int errors = 0;         // entries skipped with an error
    std::string error;      // why the parse failed
};

// Creates the engine and registry on first use; silences the log unless aVerbose.
Outcome LoadOne(const std::string& aText, bool aVerbose = false);

} // namespace scenefuzz
