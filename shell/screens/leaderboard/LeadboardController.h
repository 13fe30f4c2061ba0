// LeadboardController: the offline leaderboard of 1,000 made-up players and the player's own row "YOU",
// kept in the Menu scenario. Usual call:
//     menu->Get<LeadboardController>()->SetRange(3, 10).OnNext([] { ... }).Show();
// Show moves the saved place (SaveBox.leadboardPlace, an index: the place shown is 1000 - index) by the
// range drawn in SetRange, written at once; an index of 990 or more first drops by 100..200 so that there
// is room to climb. 0.25 s later the list scrolls from the old place to the new one while the player's
// row counts along; then Next shows, and Next closes the board and, 0.25 s later, calls the caller back.
// The made-up rows are generated once when the controller is added (names from NameGeneratorLoader) and
// never saved. Without its view resource or its name list (one error each) the board is unavailable and
// Show still calls the caller back, so the flow that opened it goes on.
// Main thread only.
#pragma once

#include "shell/registry/IController.h"
#include "shell/screens/leaderboard/LeadboardList.h"

#include <framework/ISystem.h>
#include <framework/ZilDelayed.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>
#include <memory>
#include <vector>

class LeadboardView;
class NameGenerator;

class LeadboardController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/LeadboardView/LeadboardView";
    static constexpr int kRows = 1000;
    static constexpr const char* kPlayerName = "YOU";

    LeadboardController& SetRange(int aFrom, int aTo);
    LeadboardController& OnNext(std::function<void()> aCallback);
    void Show() override;
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;

    // The place index a Show starting from aOld moves to: aOld (first lowered by aDrop when at 990 or
    // more) + aRange; not clamped.
    static int MovedPlace(int aOld, int aRange, int aDrop, int& aStart);

    LeadboardView* View() const;
    int PlaceRange() const { return _placeRange; }
    const std::vector<LeadboardList::Row>& Rows() const { return _leadboardList; }
    bool IsAvailable() const;

private:
    void AddHandlers();
    void RemoveHandlers();
    void NextHandler();
    void RunNext();
    const LeadboardList::Row& RequestRow(int aIndex) const;

    platform::Ref<LeadboardView> _view;
    bool _isHasHandlers = false;
    std::shared_ptr<NameGenerator> _gena;
    std::vector<LeadboardList::Row> _leadboardList;
    LeadboardList::Row _playerRow;
    int _placeRange = 0;
    std::function<void()> _nextCallback;
    platform::EventSubscription _next = 0;
    std::shared_ptr<DelayedCall<>> _startCall;
};
