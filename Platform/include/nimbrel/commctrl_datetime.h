// The date and time picker: part of commctrl.h.
#pragma once
