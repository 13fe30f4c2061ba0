/*
 * Builds a full-screen message from plain UI objects: a root if needed, a background, and one
 * label per line of text. Show throws away the previous cover first, and Hide destroys the cover
 * and forgets its text. The state is a reference to the cover object plus a copy of the message.
 */
#include "shell/boot/BootCover.h"

#include "shell/ui/ScreenSupport.h"

#include <platform/core/GameObject.h>
#include <platform/ui/RectTransform.h>

#include <vector>

void BootCover::Show(std::string_view aMessage)
{
    // Rebuilt for every text: the label draws one line, so each line of the message gets its own.
    Hide();
    platform::UIRoot* root = screens::FindUiRoot();
    if (root == nullptr)
    {
        platform::GameObject* rootObject = platform::GameObject::Create("Boot Message Root");
        rootObject->AddComponent<platform::RectTransform>();
        // Hide destroys just the cover, so a root made here stays behind.
        root = rootObject->AddComponent<platform::UIRoot>();
    }
    platform::GameObject* cover = platform::GameObject::Create("Boot Message", &root->transform());
    cover->AddComponent<platform::RectTransform>();
    auto* background = cover->AddComponent<platform::UISprite>();
    background->color = platform::Color(0.18f, 0.15f, 0.34f, 1.0f);
    background->raycastTarget = true; // the screens below take no press while the message is up
    background->SetDepth(Depth);
    background->SetAnchor(&root->transform(), -10, -10, 10, 10);

    std::vector<std::string_view> lines;
    for (std::size_t from = 0;;)
    {
        const std::size_t end = aMessage.find('\n', from);
        // An empty message still gives one line, and "A\n\nB" gives three with an empty middle
        // one.
        lines.push_back(aMessage.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    constexpr int kFontSize = 40;
    constexpr int kLineHeight = 64;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i)
    {
        platform::GameObject* textObject = platform::GameObject::Create("Line", &cover->transform());
        textObject->AddComponent<platform::RectTransform>();
        auto* label = textObject->AddComponent<platform::UILabel>();
        label->fontSize = kFontSize;
        label->color = platform::Color(1.0f, 0.86f, 0.3f, 1.0f);
        label->SetDepth(Depth + 1);
        // Centres the block on the middle of the cover: three lines have their tops at 96, 32 and
        // -32, and the last ends at -96.
        const int top = count * kLineHeight / 2 - i * kLineHeight;
        label->SetAnchor(&cover->transform(), 0.0f, 40, 0.5f, top - kLineHeight, 1.0f, -40, 0.5f, top);
        label->SetText(lines[static_cast<std::size_t>(i)]);
    }
    _object = cover;
    _text = std::string(aMessage);
}

void BootCover::Hide()
{
    if (platform::GameObject* cover = _object.Get())
        platform::Object::Destroy(cover);
    // Cleared at once, so IsShown is false as soon as Hide returns.
    _object = nullptr;
    _text.clear();
}

bool BootCover::IsShown() const
{
    platform::GameObject* cover = _object.Get();
    // A cover that was switched off elsewhere counts as hidden too.
    return cover != nullptr && cover->activeSelf();
}

std::string BootCover::Text() const
{
    return IsShown() ? _text : std::string();
}
