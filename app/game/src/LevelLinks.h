// Points the win screen's level links (meta) at the level's controllers (gameplay): the win effect and
// the run of fails. The win screen itself answers the win edge through UIManager.
#pragma once

namespace game
{
void InstallLevelLinks();
}
