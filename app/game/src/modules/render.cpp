#include "Module.h"

#include <platform/render/Graphics.h>
#include <platform/render/RenderComponents.h>

namespace game::modules
{
extern const Module render{
    .name = "render",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) {
        platform::RegisterRenderComponents(aRegistry);
    },
    .install = [](platform::Engine& aEngine, const ModuleOptions& aOptions) {
        bool ok = true;
        // Textures load by path whether or not a screen is made (the screens' sprites, the shop's icons).
        platform::Graphics::SetContentRoot(aOptions.content);
        if (!aOptions.headless || !aOptions.screenshot.empty())
        {
            platform::GraphicsOptions graphics;
            graphics.headless = aOptions.headless;
            graphics.contentRoot = aOptions.content;
            NoteWindow(platform::Graphics::Initialize(graphics) && !aOptions.headless);
            if (!aOptions.screenshot.empty() && !platform::Graphics::RequestScreenshotFromArgument(aOptions.screenshot))
                ok = false;
        }
        // Without a screen too: particles still play out and visibility callbacks still come.
        platform::Graphics::Install(aEngine);
        return ok;
    },
    // False when a screenshot asked for was not written.
    .shutdown = [] { return platform::Graphics::Shutdown(); },
};
} // namespace game::modules
