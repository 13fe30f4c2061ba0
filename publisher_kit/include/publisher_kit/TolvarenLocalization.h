// The publisher's short texts in thirteen languages, filled from the configuration document's
// `localization` table, looked up by key with up to five "{n}" placeholders.
#pragma once

#include "publisher_kit/FlintboxConfig.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's system-language numbering, followed by Hindi of our own.
enum class TolvarenLanguages : int
{
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hugarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown,
    Hungarian = Hugarian,
    Hindi = 43,
};

const char* ToString(TolvarenLanguages aLanguage);

class TolvarenLocalization
{
public:
    static TolvarenLanguages currentLanguage;
    static std::map<std::string, std::map<TolvarenLanguages, std::string>> localizationTexts;
    static const std::vector<TolvarenLanguages> supportedLanguages;

    // Where the system language and the native language code come from: DeviceLanguage (the device
    // information's language) and an empty code (no Java locale outside the phone) unless set otherwise.
    static std::function<TolvarenLanguages()> SystemLanguage;
    static std::function<std::string()> NativeLanguageCode;

    static void Setup(const std::vector<TolvarenSpace::LocalizationData>& aLocalizationDatas);

    static std::string GetLocalizedText(const std::string& aKey, std::optional<std::string> aVal1 = {},
                                        std::optional<std::string> aVal2 = {},
                                        std::optional<std::string> aVal3 = {},
                                        std::optional<std::string> aVal4 = {},
                                        std::optional<std::string> aVal5 = {});

    static void OverrideLanguage(TolvarenLanguages aLanguage) { currentLanguage = aLanguage; }

    // The language the device information names ("English", "Hungarian", ...); Unknown for a name outside
    // the numbering.
    static TolvarenLanguages DeviceLanguage();
    static TolvarenLanguages LanguageFromName(std::string_view aName);

    // The device's language code ("hi", "en", ...); empty when the platform cannot tell.
    static std::string GetNativeSystemLanguage();

    // Back to the state before any document: empty table, English.
    static void Reset();
};
