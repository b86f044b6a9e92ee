// race/canvas/progress_display.h - public: race, app
#pragma once

#include <cstdint>
#include <string>

namespace qn {

class Canvas;
struct Rect;

// The loading bar's base colour (0x00RRGGBB); 0x808080 until a race sets its own.
uint32_t progressBarColour();
void setProgressBarColour(uint32_t colour);

// The rectangle of the loading bar on a canvas of width x height.
struct ProgressBarBox {
    int left = 0, top = 0, width = 0, filled = 0;
};
ProgressBarBox progressBarBox(int width, int height, int percent);

// Draws the banded loading bar with its label into the canvas's back buffer and presents the
// bar at once, so that it shows while the canvas is busy loading.
void showProgress(Canvas& canvas, const std::wstring& label, int percent);

// Shows text (an empty text counts) in the canvas's "sceneMessage" scene, sprite "sptMessage",
// at the given text size; nullptr hides the scene.
void showMessage(Canvas& canvas, const wchar_t* text, int textSize);

// Frees the picture behind the message page (the loading picture) once it is not to be shown
// again, unless another scene or 2D node shows it too.
void releaseMessagePicture(Canvas& canvas);

} // namespace qn
