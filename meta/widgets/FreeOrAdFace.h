// The face of a button that spends a free charge or, with none left, plays a rewarded ad (the in-level hint
// and refill buttons): the count while charges are left, the ad mark and the ad readiness polling after.
#pragma once

#include <platform/core/GameObject.h>
#include <platform/ui/Graphic.h>

class RewardReadyTester;

void ShowFreeOrAdFace(int aFreeCount, platform::Text* aCountText, platform::GameObject* aButton,
                      platform::GameObject* aCountImage, platform::GameObject* aAdImage, RewardReadyTester* aTester);
