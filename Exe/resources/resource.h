// Resource ids shared by the program and its resource library NimbrelRes.dll.
//
// The resource scripts include this file too, so it holds only #define lines
// and comments. Ids are grouped by kind.
#ifndef NIMBREL_RESOURCE_H
#define NIMBREL_RESOURCE_H

// --- Icons (101-155) --------------------------------------------------------

// Program icon of the main window's class; lives in the executable.
#define IDI_NIMBREL                 101

// --- Strings (200-317) ------------------------------------------------------

// Application: title of the main window and caption of every message box.
#define IDS_APP_TITLE               200
// One-time hint at the first interactive start.
#define IDS_HINT_START              264
// Default missed-call reply text (at most 160 characters).
#define IDS_DEFAULT_REPLY           265
// Start-up refused: the device lacks a shell capability the program needs.
#define IDS_ERR_STARTUP             283
// One-time hint at the first opening of the statistics.
#define IDS_HINT_STATISTICS         317

#endif  // NIMBREL_RESOURCE_H
