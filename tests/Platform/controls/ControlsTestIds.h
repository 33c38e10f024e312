// Ids of the control tests' resources.
#pragma once

#define IDD_GALLERY 700
// The control ids all differ, since a notification names its control by this number.
#define IDC_LABEL 620
#define IDC_NAME 650
#define IDC_CHECK 652
#define IDC_DELAY_LABEL 621
#define IDC_DELAY 666
#define IDC_SPIN 624
#define IDC_CALLER 623
#define IDC_COUNTDOWN 625
#define IDC_PROGRESS 670
#define IDC_BODY 651
#define IDC_COUNTER 667
#define IDC_DETAILS 660
