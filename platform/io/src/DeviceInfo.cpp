/*
 * Answers questions about the host from a mix of stored, probed and reported values. Current()
 * returns the instance set by SetCurrent, or else a desktop one built on first use. The desktop
 * one keeps its id in memory after the first DeviceId() call, which reads or creates the id file
 * through DataFolder and FileIO. Model, OS and language are probed afresh on each call, while
 * version and screen size are whatever the setters last stored.
 */
#include "platform/io/DeviceInfo.h"

#include "ServiceLog.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileIO.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>
#include <string_view>
#include <sys/utsname.h>

namespace platform
{
namespace
{

DeviceInfo* gCurrent = nullptr;

std::string NewUuid()
{
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the 64-bit seed.
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::uint8_t bytes[16];
    for (auto& b : bytes)
    {
        b = static_cast<std::uint8_t>(random());
    }
    // The masks keep the random low bits and force the high ones: 0xab becomes 0x4b here, and 0xff
    // in byte 8 becomes 0xbf.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping, 36 characters in all,
        // which LooksLikeId accepts when the id is read back.
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text.push_back('-');
        }
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

bool LooksLikeId(std::string_view aText)
{
    return !aText.empty() && aText.size() <= 64 &&
           std::all_of(aText.begin(), aText.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; });
}

std::string Trim(std::string aText)
{
    while (!aText.empty() && std::isspace(static_cast<unsigned char>(aText.back())))
    {
        aText.pop_back();
    }
    std::size_t start = 0;
    while (start < aText.size() && std::isspace(static_cast<unsigned char>(aText[start])))
    {
        ++start;
    }
    return aText.substr(start);
}

} // namespace

DeviceInfo& DeviceInfo::Current()
{
    if (gCurrent)
    {
        return *gCurrent;
    }
    static DesktopDeviceInfo desktop;
    return desktop;
}

void DeviceInfo::SetCurrent(DeviceInfo* aInfo) { gCurrent = aInfo; }

DesktopDeviceInfo::DesktopDeviceInfo() = default;

// A valid stored id wins. An absent file or one with invalid content gets a new id written to it,
// while an unreadable file is left alone.
std::string DesktopDeviceInfo::DeviceId()
{
    if (!_deviceId.empty())
    {
        return _deviceId;
    }
    const std::filesystem::path path = DataFolder::File("device-id");
    ReadResult read = FileIO::Read(path);
    if (read.Ok())
    {
        // The file is written with a trailing newline, which LooksLikeId would reject, so it has
        // to be trimmed first.
        std::string stored = Trim(read.data);
        if (LooksLikeId(stored))
        {
            _deviceId = stored;
            return _deviceId;
        }
        Log(LogLevel::Error, path.string(), "device id file holds no valid id; a new one replaces it");
    }
    _deviceId = NewUuid();
    if (read.status == ReadStatus::Unreadable)
    {
        // Overwriting a file we could not read might throw away the real identity: keep it, use a
        // session id.
        Log(LogLevel::Error, path.string(), "cannot read the device id (" + read.error + "); using one for this run");
        return _deviceId;
    }
    std::string error;
    // A failed write is only logged: the new id stays in _deviceId for this run, and the next run
    // finds no stored copy of it.
    if (!FileIO::WriteAtomic(path, _deviceId + "\n", &error))
    {
        Log(LogLevel::Error, path.string(), "cannot store the device id: " + error);
    }
    return _deviceId;
}

std::string DesktopDeviceInfo::Model()
{
    // Any failure here, or a blank product name, falls through to the machine type from uname,
    // such as "x86_64 desktop".
    ReadResult product = FileIO::Read("/sys/devices/virtual/dmi/id/product_name");
    if (product.Ok())
    {
        std::string name = Trim(product.data);
        if (!name.empty())
        {
            return name;
        }
    }
    utsname info{};
    if (::uname(&info) == 0)
    {
        return std::string(info.machine) + " desktop";
    }
    return "desktop";
}

std::string DesktopDeviceInfo::OperatingSystem()
{
    utsname info{};
    if (::uname(&info) == 0)
    {
        return std::string(info.sysname) + " " + info.release;
    }
    return "Unknown OS";
}

std::string DesktopDeviceInfo::SystemLanguage()
{
    const char* locale = nullptr;
    // Tried in the order of POSIX locale precedence; a variable that is set but empty does not
    // hide the next one.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value && *value)
        {
            locale = value;
            break;
        }
    }
    if (!locale || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX")
    {
        return "English";
    }
    std::string code;
    // Takes the leading letters only, in lower case: "pt_BR.UTF-8" stops at the underscore, gives
    // "pt" and so "Portuguese". A code that is not in the table yields "Unknown".
    for (const char* c = locale; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
    {
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    }
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"ar", "Arabic"},     {"cs", "Czech"},     {"da", "Danish"},    {"de", "German"},    {"el", "Greek"},
        {"en", "English"},    {"es", "Spanish"},   {"fi", "Finnish"},   {"fr", "French"},    {"he", "Hebrew"},
        {"hu", "Hungarian"},  {"id", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},  {"ko", "Korean"},
        {"nl", "Dutch"},      {"no", "Norwegian"}, {"nb", "Norwegian"}, {"pl", "Polish"},    {"pt", "Portuguese"},
        {"ro", "Romanian"},   {"ru", "Russian"},   {"sv", "Swedish"},   {"th", "Thai"},      {"tr", "Turkish"},
        {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    for (const auto& [key, name] : kNames)
    {
        if (code == key)
        {
            return std::string(name);
        }
    }
    return "Unknown";
}

std::string DesktopDeviceInfo::AppVersion() { return _appVersion; }

std::string DesktopDeviceInfo::BuildNumber() { return _buildNumber; }

int DesktopDeviceInfo::ScreenWidth() { return _screenWidth; }

int DesktopDeviceInfo::ScreenHeight() { return _screenHeight; }

void DesktopDeviceInfo::SetScreenSize(int aWidth, int aHeight)
{
    _screenWidth = aWidth;
    _screenHeight = aHeight;
}

void DesktopDeviceInfo::SetAppVersion(std::string aVersion, std::string aBuildNumber)
{
    _appVersion = std::move(aVersion);
    _buildNumber = std::move(aBuildNumber);
}

} // namespace platform
