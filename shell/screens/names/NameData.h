// NameData: the preset "Velmora/NameData" naming four text resources, each one word list in the
// framework's binary JSON form: {"content": {"names": ["...", ...]}}. The lists and their generator live
// in content/resources/Velmora/NameLists/.
#pragma once

#include <platform/data/Preset.h>

#include <string>

class NameData : public platform::Preset
{
public:
    static constexpr const char* kPath = "Velmora/NameData";

    // Resource paths of the four lists.
    std::string names;
    std::string firstNames;
    std::string middleNames;
    std::string places;

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
