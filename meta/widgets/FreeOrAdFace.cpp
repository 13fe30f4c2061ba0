/*
 * Sets the button's parts from the free count, skipping those passed as null.
 */
#include "meta/widgets/FreeOrAdFace.h"

#include "meta/widgets/RewardReadyTester.h"

#include <string>

void ShowFreeOrAdFace(int aFreeCount, platform::Text* aCountText, platform::GameObject* aButton,
                      platform::GameObject* aCountImage, platform::GameObject* aAdImage, RewardReadyTester* aTester)
{
    if (aCountText)
        aCountText->SetText(std::to_string(aFreeCount));
    if (aButton)
        aButton->SetActive(true);
    if (aCountImage)
        aCountImage->SetActive(aFreeCount > 0);
    if (aAdImage)
        aAdImage->SetActive(aFreeCount <= 0);
    // Started last, because the tester's first check runs inside this call and may hide objects
    // that were just shown.
    if (aFreeCount <= 0 && aTester)
        aTester->StartTest();
}
