/*
 * Checks the address, then the video subsystem, then asks SDL to open it. The prefix test is
 * case-sensitive, and a space, tab, line break, quote or backtick refuses the link.
 */
#include "meta/win/StoreLink.h"

#include <framework/A.h>

#include <SDL.h>

#include <string>

namespace StoreLink
{
bool Open(std::string_view aUrl)
{
    const bool web = aUrl.starts_with("https://") || aUrl.starts_with("http://");
    const bool clean = aUrl.find_first_of(" \t\r\n\"'`") == std::string_view::npos;
    if (!web || !clean)
    {
        A::Error("StoreLink: refused to open a link that is not a plain web address");
        return false;
    }
    // SDL needs a null-terminated string, which a string_view does not promise.
    const std::string url(aUrl);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        A::Log("StoreLink: open " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        A::Warning(std::string("StoreLink: the platform could not open the link: ") + SDL_GetError());
        return false;
    }
    return true;
}
} // namespace StoreLink
