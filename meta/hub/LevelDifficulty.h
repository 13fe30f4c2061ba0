// The level-start banner's difficulty badge ("LEVEL n" with EASY / MEDIUM / HARD), and the per-level
// difficulty a level scene carries. A level without a DifficultySetting counts as EASY.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/ui/Canvas.h>
#include <platform/ui/Graphic.h>

#include <cstdint>
#include <vector>

enum class DifficultyName : int32_t
{
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
};

const char* DifficultyText(DifficultyName aName);

class DifficultySetting : public platform::Behaviour
{
public:
    DifficultyName Difficulty = DifficultyName::EASY;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class LevelDifficulty : public platform::Behaviour
{
public:
    struct LevelDifficultyItem
    {
        platform::Ref<platform::GameObject> Image;
        DifficultyName Difficulty = DifficultyName::EASY;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<LevelDifficultyItem> DifficultyItemsList;
    platform::Ref<platform::Text> TextNumLevel;
    platform::Ref<platform::Text> TextNameDifficulty;
    float Delay = 0.3f;

    void Initialize();
    void Show(DifficultyName aDifficulty, int aNumLevel);
    void Hide();
    float Alpha() const;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void FadeTo(float aAlpha);
    platform::Ref<platform::CanvasGroup> _canvasGroup;
};
