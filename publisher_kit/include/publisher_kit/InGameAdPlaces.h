// Markers of the in-game advertising SDK's ad places: an object of a level scene (InLevelAdinmo) or of the
// win screen (InWinAdinmo) that carries an ad image. The game switches the objects on and off by the
// remote configuration; an active marker tells the SDK its place is visible (the place's name is the
// object's name), an inactive one that it is hidden.
//
// Rules (FlintboxConfig.ShowAdinmoInLevel / ShowAdinmoInWin, 0 = never):
// - at every main level start, every in-level place of the loaded scene is active exactly when
//   ShowAdinmoInLevel > 0 and the level number (saved level index + 1) is at least ShowAdinmoInLevel;
// - the win screen's place is hidden when the screen is set up; when it shows, it is hidden if the
//   cross-promotion shows on this win, else active exactly when ShowAdinmoInWin > 0 and the won level's
//   number is at least ShowAdinmoInWin.
// Main thread.
#pragma once

#include "publisher_kit/FlintboxConfig.h"

#include <platform/core/Component.h>

namespace platform
{
class Scene;
}

class InGameAdPlace : public platform::Component
{
public:
    void OnEnable() override;
    void OnDisable() override;
};

class InLevelAdinmo : public InGameAdPlace
{
};

class InWinAdinmo : public InGameAdPlace
{
};

bool IsInLevelAdPlaceActive(int aLevelNumber, const FlintboxConfig& aConfig);
bool IsInWinAdPlaceActive(int aWonLevelNumber, bool aCrossPromotionShows, const FlintboxConfig& aConfig);

// Switches every InLevelAdinmo object of aScene (inactive ones included) by the rule above.
void UpdateInLevelAdPlaces(platform::Scene& aScene, int aLevelNumber, const FlintboxConfig& aConfig);
