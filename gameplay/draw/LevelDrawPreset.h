// LevelDrawPreset: the pen skins, one LevelDrawItem per pen: its shop id and its two point templates.
//
// The build's preset is the resource "LevelDrawPreset" (content/resources/LevelDrawPreset.json). The pen
// whose shop record is selected gives the drawing controller its templates; with none selected the
// level's own templates stay.
#pragma once

#include <platform/data/Preset.h>
#include <platform/data/TemplateRef.h>

#include <string>
#include <vector>

struct LevelDrawItem
{
    std::string name;
    // The pen's shop item id, by name as the shop catalogue spells it.
    std::string purchaserId;
    platform::TemplateRef drawPointStart;
    platform::TemplateRef drawPointNext;

    void VisitFields(platform::FieldVisitor& aVisitor);
};

class LevelDrawPreset : public platform::Preset
{
public:
    static constexpr const char* kResourcePath = "LevelDrawPreset";

    std::vector<LevelDrawItem> ListDraw;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

    // The shop id of the first pen whose shop record is selected, else "Empty".
    std::string GetSelectedDraw() const;
    const LevelDrawItem* GetSelectedItem() const;

    // The selected pen of the build's preset, or null (no preset, or no pen selected).
    static const LevelDrawItem* SelectedItem();
};
