// How an up-down control and its list box buddy make the device's spinner:
// the list box shows its selected entry between two arrows and steps
// through its entries with Left and Right; the up-down control itself is
// hidden and forwards its keys to the list box.
#pragma once

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

// To the list box: wParam is the up-down control that now steps it, or 0
// when it no longer does. TRUE from a list box.
inline constexpr UINT kSpinnerAttachMessage = 0x03F1;
// To the list box: wParam is the step (+1 or -1), lParam nonzero to wrap
// around at the ends. Returns the new selection, LB_ERR when there is no
// entry. The change is the user's: LBN_SELCHANGE follows.
inline constexpr UINT kSpinnerStepMessage = 0x03F2;
// To the up-down control: its list box's selection moved (its position
// with it).
inline constexpr UINT kSpinnerMovedMessage = 0x03F4;

}  // namespace nimbrel::controls
