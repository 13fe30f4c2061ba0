#include "shell/ui/ScreenSupport.h"

#include <platform/core/Engine.h>
#include <platform/data/Instantiate.h>
#include <platform/data/Resources.h>

namespace screens
{

platform::UIRoot* FindUiRoot()
{
    if (ZilInjectContainer* container = ZilInject::Container())
    {
        if (container->FindTypeData(typeid(platform::UIRoot)) != nullptr)
        {
            try
            {
                if (auto* root = container->Resolve<platform::UIRoot>())
                    return root;
            }
            catch (const ZilInjectError&)
            {
            }
        }
    }
    return platform::FindObjectOfType<platform::UIRoot>(true);
}

platform::GameObject* CreateViewObject(std::string_view aPath, platform::Transform* aParent)
{
    platform::TemplateRef view = platform::Resources::LoadTemplate(aPath);
    platform::GameObject* go = view ? platform::Instantiate(view, aParent, false) : nullptr;
    if (go == nullptr)
    {
        A::Error("The view resource `" + std::string(aPath) + "` is missing or broken; the screen is unavailable",
                 "[Screens]");
        return nullptr;
    }
    return go;
}

} // namespace screens

#include "shell/ui/ResizeScreenHandler.h"

namespace screens
{

void FollowScreenSize(ResizeScreenHandler*& aHandler, const platform::Object& aOwner,
                      std::function<void(platform::Vector2, float)> aUpdate)
{
    if (aHandler == nullptr)
        aHandler = platform::FindObjectOfType<ResizeScreenHandler>(true);
    if (aHandler == nullptr)
    {
        aUpdate(platform::Vector2(828.0f, 1792.0f), 1.0f);
        return;
    }
    aHandler->OnResizeEvent(aUpdate, &aOwner);
    aUpdate(platform::Vector2(aHandler->Width(), aHandler->Height()), aHandler->Scale());
}

} // namespace screens
