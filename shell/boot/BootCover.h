// BootCover: the boot's own full-screen message, shown above every screen when the road to the first
// level is blocked (the kit is not ready after a while, a configured scene is missing, no level could be
// loaded, a view resource the boot needs is missing). It never depends on a view resource: it is built in
// code under the UI root (a root of its own when the scene has none), so it shows whatever else is broken.
// Show replaces the text (each '\n' starts a new line); Hide removes it. Main thread only.
#pragma once

#include <platform/core/Ref.h>
#include <platform/ui/Widgets.h>

#include <string>
#include <string_view>

class BootCover
{
public:
    static constexpr int Depth = 10000;

    void Show(std::string_view aMessage);
    void Hide();
    bool IsShown() const;
    // The text shown, "" when hidden.
    std::string Text() const;

private:
    platform::Ref<platform::GameObject> _object;
    std::string _text;
};
