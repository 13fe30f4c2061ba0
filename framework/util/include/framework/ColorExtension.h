// Colour text forms and colour adjustments.
//
// Text forms: ToHex writes "RRGGBB" or "RRGGBBAA" in upper case without prefix; ToColor reads that form
// (also with "#" or "0x") back to the same bytes, or four space-separated floats "r g b a" in [0, 1].
// ToColor throws std::invalid_argument for a hexadecimal text that is too short or has a pair that does not
// read; callers reading outside data catch it and log where the text came from.
#pragma once

#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <string_view>

class ColorExtension
{
public:
    ColorExtension() = delete;

    static std::string ToHex(platform::Color32 aColor, bool aIncludeAlpha);
    // Each channel clamped to [0, 1], times 255, to the nearest integer with halves to the even one.
    static std::string ToHex(const platform::Color& aColor, bool aIncludeAlpha);
    static platform::Color32 ToColor(std::string_view aHex);

    // Value (brightness) times the factor, clamped to [0, 1], in hue-saturation-value space; the alpha is
    // aAlpha when given, else 1.
    static platform::Color ChangeBrightness(const platform::Color& aColor, float aBrightnessFactor,
                                            std::optional<float> aAlpha = std::nullopt);
    static platform::Color ChangeSaturation(const platform::Color& aColor, float aSaturationFactor,
                                            std::optional<float> aAlpha = std::nullopt);
    static platform::Color SetAlpha(const platform::Color& aColor, float aAlpha)
    {
        return {aColor.r, aColor.g, aColor.b, aAlpha};
    }
    // Does nothing (kept for callers written against it).
    static void Set(platform::Color&, float, float, float, float) {}

    // Hue, saturation and value, each in [0, 1].
    static void RGBToHSV(const platform::Color& aColor, float& aHue, float& aSaturation, float& aValue);
    static platform::Color HSVToRGB(float aHue, float aSaturation, float aValue);

    // A float channel to a byte: clamped to [0, 1], times 255, nearest with halves to even.
    static unsigned char ToByte(float aChannel);
};
