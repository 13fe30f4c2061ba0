/*
 * Runs the leaderboard from the opening call to the caller's callback. When added, it makes the
 * view and fills the generated rows; Show then moves the saved place, points the list's data
 * callbacks at this object and, after a short delay, starts the scroll. The end of the scroll
 * reveals Next, whose press hides the board and runs the stored callback. Delayed steps carry
 * their own Ref to the view and look it up again, since the view can be destroyed while they wait.
 */
#include "shell/screens/leaderboard/LeadboardController.h"

#include "shell/save/SaveBox.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/leaderboard/LeadboardRow.h"
#include "shell/screens/leaderboard/LeadboardView.h"
#include "shell/screens/names/NameGenerator.h"
#include "shell/ui/ScreenSupport.h"

#include <framework/A.h>
#include <framework/ZilRandom.h>

namespace
{
constexpr const char* kSender = "[Leadboard]";
}

// A start of 995 with a drop of 150 and a range of 5 sets aStart to 845 and returns 850; 989 is
// under the limit, so it ignores the drop and returns 994.
int LeadboardController::MovedPlace(int aOld, int aRange, int aDrop, int& aStart)
{
    aStart = aOld >= kRows - 10 ? aOld - aDrop : aOld;
    return aStart + aRange;
}

void LeadboardController::AddedToEngine()
{
    screens::InjectSafely(this, "LeadboardController");
    screens::EnsureScreenTypes();
    _view = screens::CreateTemplateView<LeadboardView>(kViewPath);
    _gena = NameGeneratorLoader::GetLite();
    if (_gena->NameCount() == 0)
    {
        // The loader has named the missing list; a board of blank names is no board.
        if (LeadboardView* view = _view.Get())
            platform::Object::Destroy(&view->gameObject());
        _view = nullptr;
        return;
    }
    LeadboardView* view = _view.Get();
    _leadboardList.resize(kRows);
    for (int i = 0; i < kRows; ++i)
    {
        LeadboardList::Row& row = _leadboardList[static_cast<std::size_t>(i)];
        row.flag = view ? view->GetRandomFlag() : std::string();
        row.name = _gena->GetName();
        row.place = i;
    }
}

void LeadboardController::RemovedFromEngine()
{
    // The pending call holds a bare this, so it is stopped here; the handlers go next, while the
    // view they are subscribed to still exists.
    if (_startCall)
        _startCall->Kill();
    RemoveHandlers();
    if (LeadboardView* view = _view.Get())
        platform::Object::Destroy(&view->gameObject());
    _view = nullptr;
}

LeadboardView* LeadboardController::View() const
{
    return _view.Get();
}

bool LeadboardController::IsAvailable() const
{
    const LeadboardView* view = _view.Get();
    return view != nullptr && view->list.Get() != nullptr;
}

// The draw happens here, not in Show, so later Shows climb by the same amount until SetRange is
// called again.
LeadboardController& LeadboardController::SetRange(int aFrom, int aTo)
{
    _placeRange = ZilRandom::Range(aFrom, aTo);
    return *this;
}

LeadboardController& LeadboardController::OnNext(std::function<void()> aCallback)
{
    _nextCallback = std::move(aCallback);
    return *this;
}

void LeadboardController::AddHandlers()
{
    LeadboardView* view = _view.Get();
    if (_isHasHandlers || view == nullptr)
        return;
    _isHasHandlers = true;
    _next = view->EventNext.Subscribe([this] { NextHandler(); });
}

void LeadboardController::RemoveHandlers()
{
    if (!_isHasHandlers)
        return;
    _isHasHandlers = false;
    if (LeadboardView* view = _view.Get())
        view->EventNext.Unsubscribe(_next);
}

// The player's row takes the place of the generated one at its index. The fallback is static
// because the caller gets a reference that must outlive the call.
const LeadboardList::Row& LeadboardController::RequestRow(int aIndex) const
{
    if (aIndex == _playerRow.place)
        return _playerRow;
    static const LeadboardList::Row kNone;
    return aIndex >= 0 && aIndex < kRows ? _leadboardList[static_cast<std::size_t>(aIndex)] : kNone;
}

void LeadboardController::Show()
{
    if (!IsAvailable())
    {
        A::Warning("The leaderboard is unavailable; its caller goes on", kSender);
        RunNext();
        return;
    }
    AddHandlers();
    // The record is read, changed and written in this one step.
    int oldPlace = 0;
    int newPlace = 0;
    SaveBoxLoader::Update([&](SaveBox& aSave) {
        const int drop = aSave.leadboardPlace >= kRows - 10 ? ZilRandom::Range(100, 200) : 0;
        newPlace = MovedPlace(aSave.leadboardPlace, _placeRange, drop, oldPlace);
        aSave.leadboardPlace = newPlace;
    });
    LeadboardView* view = _view.Get();
    LeadboardList* list = view->list.Get();
    _playerRow = {kPlayerName, view->GetLocationFlag(), newPlace};
    list->OnQuantity = [] { return kRows; };
    list->OnRequestData = [this](int aIndex) -> const LeadboardList::Row& { return RequestRow(aIndex); };
    // A second Show within the delay replaces the first one's start, so the list scrolls to the
    // newer place.
    if (_startCall)
        _startCall->Kill();
    platform::Ref<LeadboardView> target(*view);
    _startCall = ZilDelayed::Call(0.25f, [this, target, oldPlace, newPlace] {
        LeadboardView* v = target.Get();
        LeadboardList* l = v ? v->list.Get() : nullptr;
        if (l == nullptr)
            return;
        if (LeadboardRow* current = l->currentRow.Get())
        {
            if (current->sprFlag)
                current->sprFlag->spriteName = _playerRow.flag;
            if (current->lblName)
                current->lblName->SetText(kPlayerName);
            if (current->lblPlace)
                current->lblPlace->SetText("#" + std::to_string(kRows - oldPlace));
        }
        // UpdateContent comes first because it overwrites the move indices and the offset that
        // ToPlace sets.
        l->UpdateContent().ToPlace(oldPlace, newPlace).OnCompleteAnimation([target] {
            if (LeadboardView* shown = target.Get())
                shown->ShowNextButton(true);
        });
    });
    view->Show();
}

void LeadboardController::Hide()
{
    RemoveHandlers();
    if (LeadboardView* view = _view.Get())
        view->Hide();
}

void LeadboardController::NextHandler()
{
    // Unsubscribing before anything else keeps a second press during the fade from queuing the
    // callback again.
    RemoveHandlers();
    if (LeadboardView* view = _view.Get())
        view->ShowNextButton(false);
    Hide();
    platform::Ref<LeadboardView> target(_view);
    ZilDelayed::Call(0.25f, [this, target] {
        // Faded out: an invisible board must not take the presses meant for the screen under it.
        if (LeadboardView* v = target.Get())
            v->gameObject().SetActive(false);
        RunNext();
    });
}

void LeadboardController::RunNext()
{
    if (_nextCallback)
    {
        // The callback is moved out before it runs, so it can call OnNext itself without the new
        // callback being wiped, and it runs once per OnNext.
        std::function<void()> callback = std::move(_nextCallback);
        _nextCallback = nullptr;
        callback();
    }
}
