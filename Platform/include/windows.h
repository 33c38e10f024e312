// The device platform's main header: everything a program of the device uses.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winreg.h"
#include "notify.h"
#include "nimbrel/wcrt.h"
#include "objbase.h"
#include "oleauto.h"
#include "wingdi.h"
#include "winuser.h"
#include "shellapi.h"
#include "commctrl.h"
#include "commdlg.h"
#include "windbase.h"
