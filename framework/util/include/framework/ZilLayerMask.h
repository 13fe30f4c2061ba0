// Layer-mask conversions between layer names, layer numbers and 32-bit masks.
//
// The layer-name table belongs to the physics module (platform::LayerMask). The framework does not link
// physics, so the names are reached through ZilLayerNames, which the app (or a test) points at the physics
// table with SetLayerNames; until then the engine's built-in names are used (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").
// A name that is no layer has index -1, and shift counts are taken modulo 32, so it sets bit 31.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
class GameObject;
}

struct ZilLayerNames
{
    // -1 when no layer has that name.
    int (*NameToLayer)(std::string_view aName) = nullptr;
    // Empty for an unnamed layer.
    std::string_view (*LayerToName)(int aLayer) = nullptr;
};

class ZilLayerMask
{
public:
    ZilLayerMask() = delete;

    // Null functions restore the built-in names.
    static void SetLayerNames(ZilLayerNames aNames);
    static int NameToLayer(std::string_view aName);
    static std::string_view LayerToName(int aLayer);

    static std::int32_t NamesToMask(const std::vector<std::string>& aLayerNames);
    // For bit 0 to 31 in order, the name of each set layer, unnamed layers skipped.
    static std::vector<std::string> MaskToNames(std::int32_t aOriginal);

    static std::int32_t Create(const std::vector<std::string>& aLayerNames) { return NamesToMask(aLayerNames); }
    static std::int32_t Create(const std::vector<int>& aLayerNumbers) { return LayerNumbersToMask(aLayerNumbers); }
    static std::int32_t LayerNumbersToMask(const std::vector<int>& aLayerNumbers);
    static std::int32_t Inverse(std::int32_t aMask) { return ~aMask; }
    static std::int32_t AddToMask(std::int32_t aMask, const std::vector<std::string>& aLayerNames)
    {
        return aMask | NamesToMask(aLayerNames);
    }
    static std::int32_t RemoveFromMask(std::int32_t aMask, const std::vector<std::string>& aLayerNames)
    {
        return aMask & ~NamesToMask(aLayerNames);
    }
    static std::string MaskToString(std::int32_t aMask) { return MaskToString(aMask, ", "); }
    static std::string MaskToString(std::int32_t aMask, std::string_view aDelimiter);
    static bool IsInLayerMask(const platform::GameObject& aObject, std::int32_t aMask);
    static std::int32_t SetLayerMask(const std::vector<std::string>& aLayerNames) { return NamesToMask(aLayerNames); }
    // -1 for no names.
    static std::int32_t SetNotLayerMask(const std::vector<std::string>& aLayerNames)
    {
        return ~NamesToMask(aLayerNames);
    }
};
