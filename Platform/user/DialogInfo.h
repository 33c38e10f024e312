// What automation reads about dialogs: the resource id of the template a
// dialog was made from (`ui tree`'s "template", `ui wait --dialog ID`).
#pragma once

#include "winuser.h"

namespace nimbrel::user {

// 0 for a window that is not a dialog or whose template was not a resource.
WORD DialogTemplateId(HWND hwnd);

}  // namespace nimbrel::user
