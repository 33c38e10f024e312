// Resource ids of the shell area's test script.
#pragma once

#define IDD_FORM 700
#define IDD_PLAIN 701
#define IDD_EDIT 702
#define IDM_BAR 400
#define IDM_OKCANCEL 401
#define IDM_MISSING 499
#define IDM_NEW 501
#define IDM_EDIT 502
#define IDM_EXIT 503
#define IDM_DONE 504
#define IDC_FIELD 100
#define IDC_LABEL 101
