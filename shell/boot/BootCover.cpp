#include "shell/boot/BootCover.h"

#include "shell/ui/ScreenSupport.h"

#include <platform/core/GameObject.h>
#include <platform/ui/RectTransform.h>

void BootCover::Show(std::string_view aMessage)
{
    if (platform::UILabel* label = _label.Get())
    {
        label->SetText(aMessage);
        _object.Get()->SetActive(true);
        return;
    }
    platform::UIRoot* root = screens::FindUiRoot();
    if (root == nullptr)
    {
        platform::GameObject* rootObject = platform::GameObject::Create("Boot Message Root");
        rootObject->AddComponent<platform::RectTransform>();
        root = rootObject->AddComponent<platform::UIRoot>();
    }
    platform::GameObject* cover = platform::GameObject::Create("Boot Message", &root->transform());
    cover->AddComponent<platform::RectTransform>();
    auto* background = cover->AddComponent<platform::UISprite>();
    background->color = platform::Color(0.18f, 0.15f, 0.34f, 1.0f);
    background->raycastTarget = true; // the screens below take no press while the message is up
    background->SetDepth(Depth);
    background->SetAnchor(&root->transform(), -10, -10, 10, 10);

    platform::GameObject* textObject = platform::GameObject::Create("Text", &cover->transform());
    textObject->AddComponent<platform::RectTransform>();
    auto* label = textObject->AddComponent<platform::UILabel>();
    label->fontSize = 44;
    label->color = platform::Color(1.0f, 0.86f, 0.3f, 1.0f);
    label->SetDepth(Depth + 1);
    label->SetAnchor(&cover->transform(), 60, 0, -60, 0);
    label->SetText(aMessage);
    _object = cover;
    _label = label;
}

void BootCover::Hide()
{
    if (platform::GameObject* cover = _object.Get())
        platform::Object::Destroy(cover);
    _object = nullptr;
    _label = nullptr;
}

bool BootCover::IsShown() const
{
    platform::GameObject* cover = _object.Get();
    return cover != nullptr && cover->activeSelf();
}

std::string BootCover::Text() const
{
    platform::UILabel* label = _label.Get();
    return IsShown() && label ? label->text : std::string();
}
