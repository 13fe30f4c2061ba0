#include "Module.h"

#include <platform/ui/UiPainting.h>

namespace game::modules
{
// After render: the screens (canvas and widget UI) are drawn last in every rendered frame.
extern const Module ui_painter{
    .name = "ui_painter",
    .install = [](platform::Engine&, const ModuleOptions&) {
        platform::InstallUiPainter();
        return true;
    },
};
} // namespace game::modules
