// The list view and image lists: part of commctrl.h.
#pragma once
