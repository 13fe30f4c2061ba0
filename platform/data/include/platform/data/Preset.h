// A preset: a designer-authored record that is not a component (pool sizes, line settings, shop items).
// Preset types derive from Preset, name their fields in VisitFields like components do, and register
// with ComponentRegistry::RegisterPreset<T>("TypeName"). Files: content/presets/NAME.json or a resource
// under content/resources/, {"type": "TypeName", "fields": {...}}. Loaded presets are shared and
// read-only to game code by convention: one instance per path.
#pragma once

#include <platform/data/FieldVisitor.h>

#include <string>

namespace platform
{

class Preset
{
public:
    virtual ~Preset() = default;
    virtual void VisitFields(FieldVisitor& aVisitor) { (void)aVisitor; }

    // The path it was loaded from ("presets/pool" or a resource path), "" when made in code.
    const std::string& Path() const { return _path; }
    void SetPath(std::string aPath) { _path = std::move(aPath); }

private:
    std::string _path;
};

} // namespace platform
