// Window functions of the device platform: classes and windows, messages and
// queues, painting, dialogs, menus, accelerators, keys and cursors. The
// declarations are grouped by topic in the nimbrel/winuser_*.h headers.
#pragma once

#include "windef.h"

#ifndef WINUSERAPI
#define WINUSERAPI EXTERN_C NIMBREL_API
#endif

#include "nimbrel/winuser_window.h"
#include "nimbrel/winuser_message.h"
#include "nimbrel/winuser_paint.h"
#include "nimbrel/winuser_dialog.h"
#include "nimbrel/winuser_menu.h"
#include "nimbrel/winuser_input.h"
#include "nimbrel/winuser_draw.h"
#include "nimbrel/winuser_resource.h"
#include "nimbrel/winuser_controls.h"
