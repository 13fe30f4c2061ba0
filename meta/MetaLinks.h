// Points the coin counter's plus button and the road tab's settings button at the popups of this layer.
// RegisterMetaComponents calls it.
#pragma once

void InstallMetaLinks();
