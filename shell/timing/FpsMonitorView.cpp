/*
 * Passes texts between FpsMonitor and three labels, and places the overlay under a UI root. Label
 * access goes through two helpers that tolerate a missing label: reading gives an empty text and
 * writing does nothing, so a view with only some labels assigned still works.
 */
#include "shell/timing/FpsMonitorView.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

namespace
{
std::string TextOf(const platform::Ref<platform::UILabel>& aLabel)
{
    platform::UILabel* label = aLabel.Get();
    return label ? label->text : std::string();
}
void SetTextOf(const platform::Ref<platform::UILabel>& aLabel, std::string_view aText)
{
    if (platform::UILabel* label = aLabel.Get())
    {
        label->SetText(aText);
    }
}
} // namespace

// Null only clears the stored root; the view keeps its current parent and anchors. Without a
// widget the anchoring is skipped, but the view is still parented.
void FpsMonitorView::SetRoot(platform::UIRoot* aRoot)
{
    _root = aRoot;
    if (!aRoot)
    {
        return;
    }
    if (auto* widget = gameObject().GetComponent<platform::UIWidget>())
    {
        widget->SetAnchor(&aRoot->transform(), 0.0f, 100, 1.0f, -30, 0.0f, 70, 1.0f, -300);
    }
    transform().SetParent(&aRoot->transform(), false);
}

std::string FpsMonitorView::Version() const
{
    return TextOf(lblVersion);
}
void FpsMonitorView::SetVersion(std::string_view aText)
{
    SetTextOf(lblVersion, aText);
}
std::string FpsMonitorView::Fps() const
{
    return TextOf(lblFps);
}
void FpsMonitorView::SetFps(std::string_view aText)
{
    SetTextOf(lblFps, aText);
}
std::string FpsMonitorView::Values() const
{
    return TextOf(lblValues);
}
void FpsMonitorView::SetValues(std::string_view aText)
{
    SetTextOf(lblValues, aText);
}
bool FpsMonitorView::IsVisible() const
{
    return gameObject().activeSelf();
}
void FpsMonitorView::SetVisible(bool aVisible)
{
    gameObject().SetActive(aVisible);
}

// The strings are the editor field names, so renaming a member must not change them, or stored
// label assignments would no longer match.
void FpsMonitorView::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("lblVersion", lblVersion);
    aVisitor.Field("lblFps", lblFps);
    aVisitor.Field("lblValues", lblValues);
}
