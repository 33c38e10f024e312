#include "app/AppGlobals.h"

// The static objects of the process are defined here, in one translation
// unit, so that they are constructed in the order they are written.
AppGlobals App;
