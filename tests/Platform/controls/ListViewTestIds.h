// Resource ids of the list view and picker suites' script.
#pragma once

#define IDD_PICKER 710
#define IDD_SCREEN 711
#define IDC_LIST 650
#define IDC_PICKER 654
