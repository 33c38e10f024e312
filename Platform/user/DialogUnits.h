// Dialog units: a quarter of the font's average character width across, an
// eighth of its height down.
#pragma once

#include "winuser.h"

namespace nimbrel::user {

// The base units of a font (its average width of the Latin letters and its
// cell height), measured on the screen.
SIZE BaseUnitsOf(HFONT font);

// a * b / c rounded to the nearest, as dialog units are converted.
int ScaleRounded(int a, int b, int c);

}  // namespace nimbrel::user
