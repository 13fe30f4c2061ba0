#pragma once

// What the game may learn about the device, behind one interface so tests substitute fixed values.
//
// DesktopDeviceInfo is the desktop build's source: the device id is a random UUID created on first use
// and kept in the data folder ("device-id"), the model is the host's name for its hardware, the OS text
// comes from uname, the language from LANG/LC_ALL, the app version and build number from the build, and
// the screen size from whatever the window (or the headless default) reports.
//
// Thread: main thread.

#include <memory>
#include <string>

namespace platform
{

class DeviceInfo
{
public:
    virtual ~DeviceInfo() = default;

    // Stable across runs of one installation; never empty.
    virtual std::string DeviceId() = 0;
    virtual std::string Model() = 0;          // e.g. "x86_64 desktop"
    virtual std::string OperatingSystem() = 0; // name and version text, e.g. "Linux 6.1.0"
    virtual std::string SystemLanguage() = 0;  // English name of the language, e.g. "English", "Russian"
    virtual std::string AppVersion() = 0;      // e.g. "1.0.0"
    virtual std::string BuildNumber() = 0;     // e.g. "1"
    virtual int ScreenWidth() = 0;             // pixels
    virtual int ScreenHeight() = 0;            // pixels

    // The device the game asks; a DesktopDeviceInfo until another is set. The caller keeps a set instance
    // alive while it is current; nullptr returns to the desktop one.
    static DeviceInfo& Current();
    static void SetCurrent(DeviceInfo* aInfo);
};

class DesktopDeviceInfo : public DeviceInfo
{
public:
    DesktopDeviceInfo();

    std::string DeviceId() override;
    std::string Model() override;
    std::string OperatingSystem() override;
    std::string SystemLanguage() override;
    std::string AppVersion() override;
    std::string BuildNumber() override;
    int ScreenWidth() override;
    int ScreenHeight() override;

    // The window (or the app's headless setup) reports its size here; portrait 1080 x 1920 until then.
    void SetScreenSize(int aWidth, int aHeight);
    // The app sets these from the build's settings; "1.0.0" and "1" until then.
    void SetAppVersion(std::string aVersion, std::string aBuildNumber);

private:
    std::string _deviceId;
    std::string _appVersion = "1.0.0";
    std::string _buildNumber = "1";
    int _screenWidth = 1080;
    int _screenHeight = 1920;
};

// Fixed values for tests; change the fields at will.
class FixedDeviceInfo : public DeviceInfo
{
public:
    std::string deviceId = "00000000-0000-4000-8000-000000000000";
    std::string model = "Test Phone";
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string systemLanguage = "English";
    std::string appVersion = "1.0.0";
    std::string buildNumber = "1";
    int screenWidth = 1080;
    int screenHeight = 1920;

    std::string DeviceId() override { return deviceId; }
    std::string Model() override { return model; }
    std::string OperatingSystem() override { return operatingSystem; }
    std::string SystemLanguage() override { return systemLanguage; }
    std::string AppVersion() override { return appVersion; }
    std::string BuildNumber() override { return buildNumber; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
};

} // namespace platform
