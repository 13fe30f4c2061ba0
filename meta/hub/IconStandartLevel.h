// IconStandartLevel: one icon of the hub's level road; one content block per mode (closed, current,
// passed), each with its picture, number and the road piece to the previous icon (shown from level 2 on).
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Graphic.h>

#include <cstdint>
#include <vector>

enum class StandartLevelIconModeId : int32_t
{
    Close = 0,
    Current = 1,
    Passed = 2,
};

class IconStandartLevel : public platform::Behaviour
{
public:
    struct IconStandartLevelItem
    {
        StandartLevelIconModeId Mode = StandartLevelIconModeId::Close;
        platform::Ref<platform::GameObject> Icon;
        platform::Ref<platform::Text> TextNumber;
        platform::Ref<platform::GameObject> Road;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    static platform::Event<IconStandartLevel*> EventSelected;

    std::vector<IconStandartLevelItem> ListIconLevelStandartItem;

    StandartLevelIconModeId ModeId() const { return _modeId; }
    void Show(int aNumLevel, StandartLevelIconModeId aMode);
    void Hide();
    void HideAllContent();
    void PinPongAnimation();
    void OnClick();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    StandartLevelIconModeId _modeId = StandartLevelIconModeId::Close;
};
