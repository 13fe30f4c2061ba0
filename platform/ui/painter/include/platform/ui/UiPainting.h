// Painting the UI through the renderer: the draw list of the current UiSystem goes out through the
// renderer's UI hook, last in every rendered frame, in screen pixels.
//
// Quads draw their sprite (resource path, loaded once and cached) or a plain colour; filled images cut
// the quad (horizontal, vertical) or sweep it (radial, 64 slices over the full turn); texts draw one line
// in the renderer's font at the element's font size, aligned in the element's box; clipping panels
// scissor their subtree. Main thread only.
#pragma once

namespace platform
{

class Engine;
class UiPainter;
class UiSystem;

// Sets the renderer's UI hook to paint UiSystem::Current(). Call after Graphics::Install.
void InstallUiPainter();
// Paints one draw list (built now) with aPainter.
void PaintUi(UiSystem& aSystem, UiPainter& aPainter);

} // namespace platform
