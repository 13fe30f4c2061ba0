/*
 * Places pooled labels over world points and carries them through their life. A spawn picks a
 * label, writes its text, sets its position and puts its entity into the engine, which makes it
 * appear in the node list. Each Execute walks that list to move the labels, age them, start their
 * fade and finally take them out again. The pool keeps its references throughout; only the labels'
 * flags and their presence in the engine change.
 */
#include "shell/screens/labels/FlyingLabelsController.h"

#include "shell/screens/labels/FlyingLabelsView.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/ui/ScreenSupport.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <platform/core/Time.h>
#include <platform/data/Instantiate.h>
#include <platform/render/Camera.h>

#include <cmath>

std::string_view LabelKindName(LabelKind aKind)
{
    switch (aKind)
    {
    case LabelKind::Coin:
        return "Coin";
    // Default leaves the switch and shares the last return with values outside the enumeration.
    case LabelKind::Default:
        break;
    }
    return "Default";
}

void FlyingLabelsController::AddedToEngine()
{
    screens::InjectSafely(this, "FlyingLabelsController");
    _worldCamera = platform::Camera::main();
    _labelNodes = ZilEngine::GetNodes<LabelNode>();
    screens::EnsureScreenTypes();
    _view = screens::CreateTemplateView<FlyingLabelsView>(kViewPath, true);
    // The pools are built from the view's label items and parented to the view, so they come after
    // it.
    InitializePools();
}

void FlyingLabelsController::InitializePools()
{
    FlyingLabelsView* view = _view.Get();
    if (view == nullptr)
        return;
    for (const FlyingLabelsView::LabelItem& item : view->labels)
    {
        for (int i = 0; i < item.quantity; ++i)
        {
            FlyingLabel* label = item.label ? platform::Instantiate<FlyingLabel>(item.label, &view->transform()) : nullptr;
            if (label == nullptr)
            {
                A::Error("A flying label of kind `" + item.kind + "` has no usable template; its pool stays short",
                         "[FlyingLabels]");
                // Ends only this item's pool; the labels already made stay, and the loop goes on
                // with the next item.
                break;
            }
            label->gameObject().SetActive(false);
            // The item's kind replaces the template's own, since lookups compare the label's kind
            // with the one asked for.
            label->kind = item.kind;
            _labelsPool.emplace_back(label);
        }
    }
}

void FlyingLabelsController::RemovedFromEngine()
{
    for (const platform::Ref<FlyingLabel>& label : _labelsPool)
        if (FlyingLabel* l = label.Get())
        {
            // The entity leaves the engine before its object is destroyed, so the node list keeps
            // no node for a dead label.
            if (ZilEntity* entity = l->gameObject().GetComponent<ZilEntity>())
                ZilEngine::RemoveEntity(entity);
            platform::Object::Destroy(&l->gameObject());
        }
    _labelsPool.clear();
    _labelNodes = nullptr;
    if (FlyingLabelsView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

// Returns the first match in pool order, not the closest one. The distance is measured to the
// point of the last spawn, as rising changes only the UI position. With a limit of 0.75, offsets
// of 0.3 and 0.4 give 0.5 and match; 0.6 and 0.6 give about 0.85 and do not.
FlyingLabel* FlyingLabelsController::FindNear(std::string_view aKind, float aDistance,
                                              const platform::Vector3& aPosition) const
{
    for (const platform::Ref<FlyingLabel>& ref : _labelsPool)
    {
        FlyingLabel* label = ref.Get();
        if (label == nullptr || !label->IsVisible || label->kind != aKind)
            continue;
        const float dx = label->WorldPosition.x - aPosition.x;
        const float dy = label->WorldPosition.y - aPosition.y;
        if (std::sqrt(dx * dx + dy * dy) < aDistance)
            return label;
    }
    return nullptr;
}

FlyingLabel* FlyingLabelsController::GetLabel(std::string_view aKind) const
{
    for (const platform::Ref<FlyingLabel>& ref : _labelsPool)
    {
        FlyingLabel* label = ref.Get();
        // Both flags are needed: a fading label is already free but still on screen.
        if (label != nullptr && label->IsFree && !label->IsVisible && label->kind == aKind)
            return label;
    }
    return nullptr;
}

FlyingLabel* FlyingLabelsController::FreeLabelOrWarn(std::string_view aKind) const
{
    FlyingLabel* label = GetLabel(aKind);
    if (label == nullptr)
        A::Warning("Can't spawn label `" + std::string(aKind) + "`", "[FlyingLabels]");
    return label;
}

void FlyingLabelsController::SpawnLabel(const std::string& aText, const platform::Vector3& aWorldPosition,
                                        std::string_view aKind)
{
    FlyingLabel* label = FindNear(aKind, kMergeDistance, aWorldPosition);
    if (label == nullptr)
        label = FreeLabelOrWarn(aKind);
    if (label == nullptr)
        return;
    label->SetCaption(aText);
    Spawn(*label, aWorldPosition);
}

void FlyingLabelsController::SpawnLabel(int aValue, const platform::Vector3& aWorldPosition, std::string_view aKind,
                                        ValueMode aMode)
{
    int value = aValue;
    FlyingLabel* label = FindNear(aKind, kMergeDistance, aWorldPosition);
    // Only a label found nearby adds its old number; one taken from the pool ignores what it
    // showed before. A nearby 5 and a new 3 give 8 in Add mode and 3 in Replace mode.
    if (label != nullptr && aMode == ValueMode::Add)
        value += label->Value();
    if (label == nullptr)
        label = FreeLabelOrWarn(aKind);
    if (label == nullptr)
        return;
    label->SetValue(value);
    Spawn(*label, aWorldPosition);
}

platform::Vector3 FlyingLabelsController::WorldToUi(const platform::Vector3& aWorldPosition) const
{
    return screens::WorldToUi(_worldCamera.Get(), aWorldPosition);
}

void FlyingLabelsController::Spawn(FlyingLabel& aLabel, const platform::Vector3& aWorldPosition)
{
    aLabel.WorldPosition = aWorldPosition;
    // A reused label jumps to the new point and loses the height it had risen.
    aLabel.transform().SetLocalPosition(WorldToUi(aWorldPosition));
    aLabel.gameObject().SetActive(true);
    if (!aLabel.IsVisible)
    {
        // A label whose fade ended this frame is still in the engine until the next update; adding it
        // again would list it twice, and one removal would leave it behind.
        ZilEntity* entity = aLabel.gameObject().GetComponent<ZilEntity>();
        if (entity != nullptr && !ZilEngine::ContainsEntity(entity))
            ZilEngine::AddEntity(entity);
    }
    // Show comes last because it sets IsVisible, which the test above reads to tell a resting
    // label from one already on screen.
    aLabel.Show();
}

void FlyingLabelsController::Execute()
{
    UpdateLabels();
}

void FlyingLabelsController::UpdateLabels()
{
    if (!_labelNodes)
        return;
    const float dt = platform::Time::deltaTime();
    // Walking backwards keeps the indices still to come valid when the current node is removed;
    // the check below covers a list that has shrunk further.
    for (int i = _labelNodes->Count() - 1; i >= 0; --i)
    {
        if (i >= _labelNodes->Count())
            continue;
        LabelNode* node = (*_labelNodes)[i];
        FlyingLabel* label = node->Component1;
        if (label == nullptr)
            continue;
        platform::Transform& t = label->transform();
        platform::Vector3 p = t.localPosition();
        // The label keeps rising while it fades: at speed 10, one second of life and one second of
        // fade carry it about 20 units.
        p.y += dt * label->flyingSpeed;
        t.SetLocalPosition(p);
        label->LifeTime -= dt;
        // A fading label is already free, so Hide runs once; calling it every frame would restart
        // the fade and it would never end.
        if (label->LifeTime <= 0.0f && !label->IsFree)
            label->Hide();
        // The fade's completion clears IsVisible, and only then does the entity leave. This must
        // be the node's last use in the loop.
        if (label->IsFree && !label->IsVisible)
            ZilEngine::RemoveEntity(node->Entity);
    }
}
