/*
 * Holds one process-wide set of links, built on first use.
 */
#include "meta/win/WinScreenLinks.h"

WinScreenLinks& WinScreenLinks::Current()
{
    static WinScreenLinks links;
    return links;
}
