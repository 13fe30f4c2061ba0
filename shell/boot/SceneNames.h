// The names of the scenes that are not levels.
#pragma once

struct SceneNames
{
    static constexpr const char* Menu = "Menu";
    static constexpr const char* Selector = "Selector";
    static constexpr const char* Shop = "Shop";
    static constexpr const char* Achievements = "Achievements";
    // The empty placeholder scene under the challenge hub.
    static constexpr const char* Temp = "temp";
};
