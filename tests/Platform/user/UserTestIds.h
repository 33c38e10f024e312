// Resource ids of the user area's test script.
#pragma once

#define IDD_PICK 700
#define IDD_BROKEN 701
#define IDM_BAR 400
#define IDM_NEW 501
#define IDM_EDIT 502
#define IDM_DELETE 503
#define IDM_EXIT 504
#define IDM_DONE 505
#define IDA_KEYS 402
