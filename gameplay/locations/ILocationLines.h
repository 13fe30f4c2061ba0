// What a location's actions ask of the level's line containers: remove at once every line drawn in the
// location rooted at aLocation (aHow labels the caller in logs). The line-parent controller implements it
// and registers with ManagerControllers.
#pragma once

#include <string_view>

namespace platform
{
class Transform;
}

class ILocationLines
{
public:
    virtual ~ILocationLines() = default;
    virtual void ClearDraw(platform::Transform* aLocation, std::string_view aHow) = 0;
};
