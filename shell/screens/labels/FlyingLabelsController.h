// FlyingLabelsController: short texts and numbers over world points that rise and fade, from fixed pools.
//
// A template controller kept in the Menu scenario. Its view stays active; the pools (one per LabelItem
// of the view, `quantity` labels each) are made once when the controller is added and never grow. A
// spawn first looks for a visible label of the same kind less than 0.75 world units away in x and y and
// reuses it (a value spawn in Add mode adds to its value; a fading label is shown again with a fresh
// life); else it takes a free label of that kind; with none left it logs "Can't spawn label `KIND`" and
// shows nothing. A shown label joins the engine's entities (only when it is not in them already), rises
// flyingSpeed UI units per second of game time, hides after its life and leaves the engine on the frame
// after its fade ends. Main thread only.
#pragma once

#include "shell/screens/labels/FlyingLabel.h"
#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <framework/ZilFamily.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class FlyingLabelsView;

namespace platform
{
class Camera;
}

enum class LabelKind
{
    Default = 0,
    Coin = 1,
};
std::string_view LabelKindName(LabelKind aKind);

class FlyingLabelsController : public IController, public ISystem, public IExecuteSystem
{
public:
    enum class ValueMode
    {
        Add = 0,
        Replace = 1,
    };
    using LabelNode = ZilNode<FlyingLabel>;

    static constexpr const char* kViewPath = "UI/FlyingLabelsView/FlyingLabelsView";
    static constexpr float kMergeDistance = 0.75f;

    void Show() override {}
    void Hide() override {}
    void AddedToEngine() override;
    void RemovedFromEngine() override;
    void Execute() override;

    void SpawnLabel(const std::string& aText, const platform::Vector3& aWorldPosition,
                    std::string_view aKind = "Default");
    void SpawnLabel(int aValue, const platform::Vector3& aWorldPosition, std::string_view aKind = "Default",
                    ValueMode aMode = ValueMode::Add);
    void SpawnLabel(const std::string& aText, const platform::Vector3& aWorldPosition, LabelKind aKind)
    {
        SpawnLabel(aText, aWorldPosition, LabelKindName(aKind));
    }
    void SpawnLabel(int aValue, const platform::Vector3& aWorldPosition, LabelKind aKind,
                    ValueMode aMode = ValueMode::Add)
    {
        SpawnLabel(aValue, aWorldPosition, LabelKindName(aKind), aMode);
    }

    // The UI point (relative to the view) of a world point, through the main camera.
    platform::Vector3 WorldToUi(const platform::Vector3& aWorldPosition) const;

    const std::vector<platform::Ref<FlyingLabel>>& Pool() const { return _labelsPool; }
    int LabelsInEngine() const { return _labelNodes ? _labelNodes->Count() : 0; }

private:
    void InitializePools();
    FlyingLabel* FindNear(std::string_view aKind, float aDistance, const platform::Vector3& aPosition) const;
    FlyingLabel* GetLabel(std::string_view aKind) const;
    // GetLabel, with one warning naming the kind when no label of it is free: the text and the number
    // labels both give up on it.
    FlyingLabel* FreeLabelOrWarn(std::string_view aKind) const;
    void Spawn(FlyingLabel& aLabel, const platform::Vector3& aWorldPosition);
    void UpdateLabels();

    platform::Ref<FlyingLabelsView> _view;
    std::vector<platform::Ref<FlyingLabel>> _labelsPool;
    std::shared_ptr<ZilNodeList<LabelNode>> _labelNodes;
    platform::Ref<platform::Camera> _worldCamera;
};
