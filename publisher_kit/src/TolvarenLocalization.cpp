#include "publisher_kit/TolvarenLocalization.h"

#include "publisher_kit/Flintbox.h"

#include <platform/io/DeviceInfo.h>

#include <array>

using L = TolvarenLanguages;

TolvarenLanguages TolvarenLocalization::currentLanguage = L::English;
std::map<std::string, std::map<TolvarenLanguages, std::string>> TolvarenLocalization::localizationTexts;
const std::vector<TolvarenLanguages> TolvarenLocalization::supportedLanguages = {
    L::Arabic,  L::German,  L::English,  L::French,  L::Italian,            L::Japanese,          L::Korean, L::Portuguese,
    L::Russian, L::Spanish, L::Turkish, L::Chinese, L::ChineseTraditional, L::ChineseSimplified, L::Hindi};
std::function<TolvarenLanguages()> TolvarenLocalization::SystemLanguage = &TolvarenLocalization::DeviceLanguage;
std::function<std::string()> TolvarenLocalization::NativeLanguageCode = [] { return std::string(); };

const char* ToString(TolvarenLanguages aLanguage)
{
    static constexpr std::array<const char*, 44> names = {
        "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",
        "Chinese",   "Czech",      "Danish",     "Dutch",      "English",       "Estonian",
        "Faroese",   "Finnish",    "French",     "German",     "Greek",         "Hebrew",
        "Hugarian",  "Icelandic",  "Indonesian", "Italian",    "Japanese",      "Korean",
        "Latvian",   "Lithuanian", "Norwegian",  "Polish",     "Portuguese",    "Romanian",
        "Russian",   "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",       "Swedish",
        "Thai",      "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Unknown",   "Hindi"};
    const int i = static_cast<int>(aLanguage);
    return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : "Unknown";
}

TolvarenLanguages TolvarenLocalization::LanguageFromName(std::string_view aName)
{
    if (aName == "Hungarian")
    {
        return L::Hungarian;
    }
    for (int i = 0; i <= static_cast<int>(L::Hindi); ++i)
    {
        if (aName == ToString(static_cast<L>(i)))
        {
            return static_cast<L>(i);
        }
    }
    return L::Unknown;
}

TolvarenLanguages TolvarenLocalization::DeviceLanguage()
{
    return LanguageFromName(platform::DeviceInfo::Current().SystemLanguage());
}

std::string TolvarenLocalization::GetNativeSystemLanguage()
{
    if (!NativeLanguageCode)
    {
        Flintbox::LogError("GetNativeSystemLanguage: no locale available", nullptr);
        return {};
    }
    return NativeLanguageCode();
}

void TolvarenLocalization::Setup(const std::vector<TolvarenSpace::LocalizationData>& aLocalizationDatas)
{
    currentLanguage = SystemLanguage ? SystemLanguage() : L::English;
    if (currentLanguage == L::Unknown)
    {
        currentLanguage = GetNativeSystemLanguage() == "hi" ? L::Hindi : L::English;
    }
    bool supported = false;
    for (const L language : supportedLanguages)
    {
        supported = supported || language == currentLanguage;
    }
    if (!supported)
    {
        Flintbox::LogWarning(std::string("Lanugage: ") + ToString(currentLanguage) +
                             " is not supported! Changing to English!");
        currentLanguage = L::English;
    }

    for (const auto& entry : aLocalizationDatas)
    {
        std::map<L, std::string> row = {
            {L::Arabic, entry.ar},     {L::German, entry.de},  {L::English, entry.en},
            {L::French, entry.fr},     {L::Hindi, entry.hi},   {L::Italian, entry.it},
            {L::Japanese, entry.jp},   {L::Korean, entry.ko},  {L::Portuguese, entry.pt},
            {L::Russian, entry.ru},    {L::Spanish, entry.sp}, {L::Turkish, entry.tr},
            {L::Chinese, entry.zh},    {L::ChineseTraditional, entry.zh},
            {L::ChineseSimplified, entry.zh}};
        localizationTexts[entry.code] = std::move(row);
    }
}

namespace
{
void ReplaceAll(std::string& aText, std::string_view aFrom, const std::string& aTo)
{
    for (size_t pos = aText.find(aFrom); pos != std::string::npos; pos = aText.find(aFrom, pos + aTo.size()))
    {
        aText.replace(pos, aFrom.size(), aTo);
    }
}
} // namespace

std::string TolvarenLocalization::GetLocalizedText(const std::string& aKey, std::optional<std::string> aVal1,
                                                   std::optional<std::string> aVal2,
                                                   std::optional<std::string> aVal3,
                                                   std::optional<std::string> aVal4,
                                                   std::optional<std::string> aVal5)
{
    const auto row = localizationTexts.find(aKey);
    if (row == localizationTexts.end())
    {
        return {};
    }
    auto text = row->second.find(currentLanguage);
    if (text == row->second.end())
    {
        text = row->second.find(L::English);
    }
    std::string result = text == row->second.end() ? std::string() : text->second;
    const std::optional<std::string>* values[] = {&aVal1, &aVal2, &aVal3, &aVal4, &aVal5};
    for (int i = 0; i < 5; ++i)
    {
        if (values[i]->has_value())
        {
            ReplaceAll(result, "{" + std::to_string(i + 1) + "}", **values[i]);
        }
    }
    return result;
}

void TolvarenLocalization::Reset()
{
    currentLanguage = L::English;
    localizationTexts.clear();
}
