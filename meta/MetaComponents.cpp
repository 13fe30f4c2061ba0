#include "meta/MetaComponents.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/CoinsController.h"
#include "meta/coins/CoinsPanel.h"
#include "meta/coins/FlyingCoinCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/coins/FlyingCoinsViewCanvas.h"
#include "meta/hub/IconStandartLevel.h"
#include "meta/hub/LevelStars.h"
#include "meta/hub/ProgressIconLevel.h"
#include "meta/hub/StandartSelectorSystem.h"
#include "meta/widgets/MetaWidgetsComponents.h"
#include "meta/win/RollerEnlarger.h"
#include "meta/win/SkipSystem.h"
#include "meta/win/Stopwatch.h"

#include <platform/data/ComponentRegistry.h>

void RegisterMetaComponents(platform::ComponentRegistry& aRegistry)
{
    RegisterMetaWidgetsComponents(aRegistry);

    aRegistry.Register<CashBarCanvas>("CashBarCanvas");
    aRegistry.Register<CoinsController>("CoinsController");
    aRegistry.Register<CoinsPanel>("CoinsPanel");
    aRegistry.Register<FlyingCoinCanvas>("FlyingCoinCanvas");
    aRegistry.Register<FlyingCoinsControllerCanvas>("FlyingCoinsControllerCanvas");
    aRegistry.Register<FlyingCoinsViewCanvas>("FlyingCoinsViewCanvas");

    aRegistry.Register<IconStandartLevel>("IconStandartLevel");
    aRegistry.Register<LevelStars>("LevelStars");
    aRegistry.Register<ProgressIconLevel>("ProgressIconLevel");
    aRegistry.Register<StandartSelectorSystem>("StandartSelectorSystem");

    aRegistry.Register<RollerEnlarger>("RollerEnlarger");
    aRegistry.Register<SkipSystem>("SkipSystem");
    aRegistry.Register<Stopwatch>("Stopwatch");
}
