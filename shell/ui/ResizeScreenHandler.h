// ResizeScreenHandler: reports the size of the UI in UI units whenever the screen's pixel size changes.
//
// Lives on the boot object (an injectable singleton). Each frame, after every object's Update (LateUpdate),
// when the screen's pixel size differs from the last report: k = UI root's active height / screen height;
// width = ceil(k * screen width), height = ceil(k * screen height), scale = width / defaultScreenWidth, all
// in single precision; EventResized is raised with ((width, height), scale). The first frame always
// reports. A 0 x 0 (or any empty) surface, as a minimised window or a headless start gives, is skipped
// and reported once it has a size. Without a UI root it asserts when created and then reports nothing.
// Main thread only.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/ui/Widgets.h>

#include <functional>

class ResizeScreenHandler : public platform::Behaviour
{
public:
    using ResizeScreenHandlerDelegate = platform::Event<platform::Vector2, float>;

    // (aScreenSize in UI units, aScale).
    ResizeScreenHandlerDelegate EventResized;

    // ---- editor fields ----
    int defaultScreenWidth = 828;
    int defaultScreenHeight = 1792;

    float Width() const { return _width; }
    float Height() const { return _height; }
    float Scale() const { return _scale; }

    // Subscribes aCallback to EventResized; with an owner the subscription ends when the owner is destroyed.
    platform::EventSubscription OnResizeEvent(std::function<void(platform::Vector2, float)> aCallback,
                                              const platform::Object* aOwner = nullptr);

    // The computation of one report, for a root of this active height and a screen of this pixel size.
    struct Report
    {
        float width;
        float height;
        float scale;
    };
    static Report Compute(int aRootHeight, int aScreenWidth, int aScreenHeight, int aDefaultWidth);

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Transform* _t = nullptr;
    platform::Ref<platform::UIRoot> _uiRoot;
    int _prevWidth = -1;
    int _prevHeight = -1;
    float _width = 0.0f;
    float _height = 0.0f;
    float _scale = 0.0f;
};
