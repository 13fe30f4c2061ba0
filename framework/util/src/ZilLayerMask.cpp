/*
 * Translates between layer names, layer numbers and 32-bit masks in which bit n stands for layer
 * n. Name lookups go through a replaceable pair of functions shared by the whole process, so
 * SetLayerNames affects later conversions everywhere. The mask functions build on those lookups
 * and on Bit.
 */
#include "framework/ZilLayerMask.h"

#include "platform/core/GameObject.h"

namespace
{

// Entries past the last initialiser are empty, and an empty entry means the layer has no name.
constexpr std::string_view kBuiltInNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

int BuiltInNameToLayer(std::string_view aName)
{
    for (int i = 0; i < 32; ++i)
    {
        if (!kBuiltInNames[i].empty() && kBuiltInNames[i] == aName)
            return i;
    }
    return -1;
}

std::string_view BuiltInLayerToName(int aLayer)
{
    return aLayer >= 0 && aLayer < 32 ? kBuiltInNames[aLayer] : std::string_view();
}

ZilLayerNames gNames{&BuiltInNameToLayer, &BuiltInLayerToName};

std::int32_t Bit(int aShift)
{
    // The shift count is taken modulo 32 (so -1 gives bit 31), in unsigned arithmetic to keep bit 31 defined.
    return static_cast<std::int32_t>(1u << (static_cast<unsigned>(aShift) & 31u));
}

} // namespace

void ZilLayerMask::SetLayerNames(ZilLayerNames aNames)
{
    // A null function restores the built-in one, so the lookups can call through gNames without a
    // test.
    gNames.NameToLayer = aNames.NameToLayer != nullptr ? aNames.NameToLayer : &BuiltInNameToLayer;
    gNames.LayerToName = aNames.LayerToName != nullptr ? aNames.LayerToName : &BuiltInLayerToName;
}

int ZilLayerMask::NameToLayer(std::string_view aName)
{
    return gNames.NameToLayer(aName);
}

std::string_view ZilLayerMask::LayerToName(int aLayer)
{
    return gNames.LayerToName(aLayer);
}

std::int32_t ZilLayerMask::NamesToMask(const std::vector<std::string>& aLayerNames)
{
    std::int32_t mask = 0;
    // With the built-in names, "Default" and "UI" are layers 0 and 5, giving 1 | 32 = 33.
    for (const auto& name : aLayerNames)
        mask |= Bit(NameToLayer(name));
    return mask;
}

std::vector<std::string> ZilLayerMask::MaskToNames(std::int32_t aOriginal)
{
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i)
    {
        if ((aOriginal & Bit(i)) != 0)
        {
            const std::string_view name = LayerToName(i);
            // Bits of unnamed layers are dropped, so converting a mask to names and back can lose
            // them.
            if (!name.empty())
                names.emplace_back(name);
        }
    }
    return names;
}

std::int32_t ZilLayerMask::LayerNumbersToMask(const std::vector<int>& aLayerNumbers)
{
    std::int32_t mask = 0;
    for (int number : aLayerNumbers)
        mask |= Bit(number);
    return mask;
}

std::string ZilLayerMask::MaskToString(std::int32_t aMask, std::string_view aDelimiter)
{
    std::string text;
    for (const auto& name : MaskToNames(aMask))
    {
        // Names are never empty here, so an empty text means the first one.
        if (!text.empty())
            text += aDelimiter;
        text += name;
    }
    return text;
}

bool ZilLayerMask::IsInLayerMask(const platform::GameObject& aObject, std::int32_t aMask)
{
    return (aMask & Bit(aObject.layer())) != 0;
}
