// Placing a dialog's controls after the dialog has been given its size: the
// templates are laid out for one screen, and these stretch and align their
// controls to the screen the program runs on.
#pragma once

#include <initializer_list>

#include "windows.h"

// Where LayoutControl puts a control within its parent's client area.
enum class LayoutMode {
    // The whole client area (also what any unknown mode does).
    Fill = 0,
    // The left edge, the control's width, the full height.
    Left = 1,
    // The right edge, the control's width, the full height.
    Right = 2,
    // The top edge, the full width, the control's height.
    Top = 3,
    // The bottom edge, the full width, the control's height.
    Bottom = 4,
};

// The edge AlignControls lines the controls up on.
enum class ControlEdge {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
};

// Moves and sizes control `controlId` of `parent` by the mode, repainting it.
// Nothing happens when the control does not exist.
void LayoutControl(HWND parent, int controlId, LayoutMode mode);

// Moves each listed control, keeping its size and z-order, so that its edge
// lines up with the same edge of the reference control.
void AlignControls(HWND dialog, ControlEdge edge, int referenceId, std::initializer_list<int> controlIds);

// Keeps the control's position and width and lets it reach down to the
// bottom of the dialog, leaving there the margin it has at the left.
void StretchToBottom(HWND dialog, int controlId);

// Keeps each listed control's top and height and spans it across the dialog
// between margins of 7 pixels (at 96 DPI).
void StretchAcross(HWND dialog, std::initializer_list<int> controlIds);
