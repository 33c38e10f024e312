#include "app/AppGlobals.h"

#include "app/framework/ScreenScale.h"

// The static objects of the process are defined here, in one translation
// unit, so that they are constructed in the order they are written and
// destroyed in the reverse order after WinMain returns: the main window
// object with its settings first, then the feature items, then the screen
// scale values.
AppGlobals App;

// FIXME: the six feature items of the main window's list (own number,
// groups, missed calls, scheduled texts, statistics, backup) are defined
// here, in display order, with the feature list.

ScreenScale Screen;
