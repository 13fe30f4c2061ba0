// FpsMonitorView: the optional overlay of FpsMonitor: the build version, the frame rate and the watched
// values with the play time. Editor fields: "lblVersion", "lblFps", "lblValues" (labels below the view).
// Setting Root anchors the view's widget to the UI root (left (0, +100), bottom (1, -30), right (0, +70),
// top (1, -300)) and parents it under the root. Main thread only.
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Ref.h>
#include <platform/ui/Widgets.h>

#include <string>
#include <string_view>

class FpsMonitorView : public platform::Component
{
public:
    platform::Ref<platform::UILabel> lblVersion;
    platform::Ref<platform::UILabel> lblFps;
    platform::Ref<platform::UILabel> lblValues;

    void SetRoot(platform::UIRoot* aRoot);
    platform::UIRoot* Root() const { return _root.Get(); }

    std::string Version() const;
    void SetVersion(std::string_view aText);
    std::string Fps() const;
    void SetFps(std::string_view aText);
    std::string Values() const;
    void SetValues(std::string_view aText);
    bool IsVisible() const;
    void SetVisible(bool aVisible);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::UIRoot> _root;
};
