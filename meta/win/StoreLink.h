// Opens a store or web link with the platform (the system browser or store app takes over). Only http and
// https links are opened; headless runs (no video subsystem) log the link instead.
#pragma once

#include <string_view>

namespace StoreLink
{
// Returns whether the link was handed to the platform (false for a refused link, and headless).
bool Open(std::string_view aUrl);
}
