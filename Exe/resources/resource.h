// Resource ids shared by the program and its resource library NimbrelRes.dll
// (Res/NimbrelRes.rc), and the program icon of the executable (Res/Nimbrel.rc).
//
// The resource scripts include this file too, so it holds only #define lines
// and comments. Ids are grouped by kind; the same control or command id is
// used by several dialogs, and then has one name per role.
//
// Ids without a name here (607, 407, 513, ...) are not used.
//
// There is no include guard: every line defines a macro to the same value
// each time, which the languages and the resource compiler accept.

// --- Icons (101-155) --------------------------------------------------------
// 101 lives in the executable; the others in NimbrelRes.dll, each with images
// of 16, 32 and 64 pixels so that small and large icons look right at 96 and
// at 192 DPI.

// Program icon of the main window's class.
#define IDI_NIMBREL                 101
// Group list rows.
#define IDI_GROUP                   102
// Scheduled text list rows.
#define IDI_SCHEDULED               104
// Backup dialog rows: backup, restore, export.
#define IDI_BACKUP                  105
#define IDI_RESTORE                 106
#define IDI_EXPORT                  107
// Statistics contact detail: the first (most) and the last (fewest) row.
#define IDI_MOST                    108
#define IDI_FEWEST                  109
// Main window feature list, in display order.
#define IDI_FEATURE_OWNNUMBER       150
#define IDI_FEATURE_GROUPS          151
#define IDI_FEATURE_MISSEDCALLS     152
#define IDI_FEATURE_SCHEDULE        153
#define IDI_FEATURE_STATISTICS      154
#define IDI_FEATURE_BACKUP          155

// --- Strings (200-317) ------------------------------------------------------
// Each text is stored zero-terminated so that LoadStringW with no buffer hands
// out a usable pointer. A comment names the format arguments, in order, of the
// texts used as formats; no other text contains a conversion.

// Application: title of the main window and caption of every message box.
#define IDS_APP_TITLE               200
// One-time hint at the first interactive start.
#define IDS_HINT_START              264
// Start-up refused: the device lacks a shell capability the program needs.
#define IDS_ERR_STARTUP             283
// Own number: prompt of the text entry that asks for it.
#define IDS_PROMPT_OWNNUMBER        309
// Default missed-call reply text (at most 160 characters).
#define IDS_DEFAULT_REPLY           265

// Main window menu: support mail subject (also the statistics feedback row),
// and the subject and body of the mail recommending the program.
#define IDS_SUPPORT_SUBJECT         204
#define IDS_RECOMMEND_SUBJECT       315
#define IDS_RECOMMEND_BODY          316

// Feature list: captions (first line) ...
#define IDS_FEATURE_OWNNUMBER       205
#define IDS_FEATURE_GROUPS          206
#define IDS_FEATURE_MISSEDCALLS     207
#define IDS_FEATURE_SCHEDULE        208
#define IDS_FEATURE_STATISTICS      209
#define IDS_FEATURE_BACKUP          210
// ... and descriptions (second line).
#define IDS_FEATURE_OWNNUMBER_DESC  220
#define IDS_FEATURE_GROUPS_DESC     221
#define IDS_FEATURE_MISSEDCALLS_DESC 222
#define IDS_FEATURE_SCHEDULE_DESC   223
#define IDS_FEATURE_STATISTICS_DESC 224
#define IDS_FEATURE_BACKUP_DESC     225

// Groups: member count lines, empty-list texts, sample group names.
#define IDS_GROUP_NO_MEMBERS        201
#define IDS_GROUP_ONE_MEMBER        202
#define IDS_GROUP_MEMBERS           203   // format: count (%d)
#define IDS_GROUPS_EMPTY            250
#define IDS_GROUP_CONTACTS_EMPTY    251
#define IDS_SAMPLE_GROUP1           277
#define IDS_SAMPLE_GROUP2           278
#define IDS_SAMPLE_GROUP3           279

// Scheduled texts: list texts, time lines and the edit dialog's messages.
#define IDS_SCHEDULED_EMPTY         252
#define IDS_NO_RECIPIENTS           253
#define IDS_TIME_TODAY              267   // format: time (%s)
#define IDS_TIME_TOMORROW           268   // format: time (%s)
#define IDS_TIME_WEEKDAY            269   // format: weekday name, time (%s %s)
#define IDS_TIME_DATE               270   // format: short date, time (%s %s)
#define IDS_ERR_NO_RECIPIENTS       281
#define IDS_ERR_TIME_PAST           282
#define IDS_ERR_TOO_MANY            284   // format: the limit (%d)
#define IDS_ERR_TOO_CLOSE           285   // format: seconds (%d)

// Missed calls: the reply countdown, the caller modes and the delays.
#define IDS_REPLY_COUNTDOWN         266   // format: seconds left (%d)
#define IDS_MODE_ALL                242   // ARMode 0
#define IDS_MODE_CONTACTS           243   // ARMode 1
#define IDS_DELAY_5                 246   // ARWarn 5
#define IDS_DELAY_10                247   // ARWarn 10
#define IDS_DELAY_30                248   // ARWarn 30
#define IDS_DELAY_NONE              249   // ARWarn 0

// Statistics: summary row titles, values, hint and the range error.
#define IDS_STAT_RANGE              230
#define IDS_STAT_TOTAL              231
#define IDS_STAT_AVERAGE            232
#define IDS_STAT_TOP_DAY            233
#define IDS_STAT_TOP_HOUR           234
#define IDS_STAT_TOP_CONTACT        235
#define IDS_STAT_FEEDBACK           236
#define IDS_STAT_FEEDBACK_VALUE     237
#define IDS_STAT_NONE               271
#define IDS_STAT_RANGE_VALUE        272   // format: start date, end date, days (%s %s %d)
#define IDS_STAT_TOP_VALUE          273   // format: label, count (%s %d)
#define IDS_ERR_RANGE               286
#define IDS_STAT_TOTAL_RECEIVED     295
#define IDS_STAT_TOTAL_SENT         296
#define IDS_STAT_LESS_THAN_ONE      310
#define IDS_STAT_ONE                311
#define IDS_STAT_COUNT              312   // format: number (%d)
#define IDS_STAT_ONE_PERCENT        313   // format: count, percent (%d %d)
#define IDS_STAT_COUNT_PERCENT      314   // format: count, percent (%d %d)
#define IDS_HINT_STATISTICS         317

// Backup, restore and export: the runs.
#define IDS_ERR_OPERATION           288
#define IDS_ERR_EMPTY_BACKUP        291
// A restore that left the folders incomplete.
#define IDS_RESTORE_STOPPED         289   // format: texts handled, texts saved (%d %d)
#define IDS_RESTORE_INCOMPLETE      290   // format: texts not restored (%d)
#define IDS_FOLDER_INBOX            297
#define IDS_FOLDER_SENT             298
#define IDS_STATUS_EMPTYING         299
#define IDS_STATUS_RESTORING        300
#define IDS_STATUS_FINISHED         301
#define IDS_EXPORT_HEADER           308

// Backup, restore and export: the dialogs.
#define IDS_OP_BACKUP               211
#define IDS_OP_RESTORE              212
#define IDS_OP_EXPORT               213
#define IDS_OP_BACKUP_DESC          226
#define IDS_OP_RESTORE_DESC         227
#define IDS_OP_EXPORT_DESC          228
#define IDS_CHOOSE_FILE             245
#define IDS_CONFIRM_EMPTY           292
#define IDS_ASK_MAIL_FILE           293
#define IDS_OPTION_DELETE_AFTER     304
#define IDS_OPTION_EMPTY_BEFORE     305
#define IDS_MAIL_FILE_SUBJECT       306
#define IDS_MAIL_FILE_BODY          307

// --- Accelerators and menu bars (400-413) ------------------------------------

// Main window keys (interactive runs only).
#define IDR_ACCEL_MAIN              400
// Main window.
#define IDR_MENUBAR_MAIN            401
// OK and Cancel: settings, text entry, reply options, date range.
#define IDR_MENUBAR_OKCANCEL        402
// Groups: the list and the editor.
#define IDR_MENUBAR_GROUPS          403
#define IDR_MENUBAR_GROUP_EDIT      404
// Missed calls: the settings and the reply countdown.
#define IDR_MENUBAR_MISSEDCALLS     405
#define IDR_MENUBAR_REPLY           406
// Scheduled texts: the list and the editor.
#define IDR_MENUBAR_SCHEDULED       408
#define IDR_MENUBAR_SCHEDULED_EDIT  409
// Statistics summary.
#define IDR_MENUBAR_STATISTICS      410
// OK and Close over a list: statistics detail, backup dialog.
#define IDR_MENUBAR_LIST            411
// Backup progress (Cancel only).
#define IDR_MENUBAR_PROGRESS        412
// Backup options.
#define IDR_MENUBAR_BACKUP_OPTIONS  413

// --- Commands (501-520) -----------------------------------------------------
// Besides these, menu bars use IDOK (1) and IDCANCEL (2).

// Main window.
#define IDM_EXIT                    501
#define IDM_SETTINGS                502
#define IDM_SUPPORT_MAIL            512
#define IDM_RECOMMEND               514
#define IDM_CHECK_UPDATE            520
// Main window: two commands that need a selected feature. The main window
// greys them while no feature is selected but has no action for them, so its
// menu bar does not carry them.
#define IDM_SELECTION1              506
#define IDM_SELECTION2              507
// Missed-call settings: open the reply options (same value as IDM_SETTINGS).
#define IDM_OPTIONS                 502
// Lists and editors: new, edit, delete, delete all.
#define IDM_NEW                     503
#define IDM_EDIT                    504
#define IDM_DELETE                  505
#define IDM_DELETE_ALL              508
// Editors: empty the text field.
#define IDM_CLEAR_TEXT              511
// Statistics: folder (a radio pair) and date range.
#define IDM_FOLDER_INBOX            509
#define IDM_FOLDER_SENT             510
#define IDM_RANGE_THIS_MONTH        515
#define IDM_RANGE_THIS_YEAR         516
#define IDM_RANGE_LAST_MONTH        517
#define IDM_RANGE_LAST_180_DAYS     518
#define IDM_RANGE_CHOOSE            519

// --- Dialogs (600-615) ------------------------------------------------------

#define IDD_TEXT_ENTRY              600
#define IDD_GROUPS                  601
#define IDD_GROUP_EDIT              602
#define IDD_MISSEDCALLS             603
#define IDD_REPLY                   604
#define IDD_REPLY_OPTIONS           605
#define IDD_SETTINGS                606
#define IDD_SCHEDULED               608
#define IDD_SCHEDULED_EDIT          609
#define IDD_STATISTICS              610
#define IDD_DATE_RANGE              611
#define IDD_BACKUP                  612
#define IDD_BACKUP_PROGRESS         613
#define IDD_BACKUP_OPTIONS          614
#define IDD_STATISTICS_DETAIL       615

// --- Controls (620-673) -----------------------------------------------------

// Labels, most of them in the bold label font: the first, second and third
// label of a dialog (the prompt of the text entry, the status and the counter
// of the backup progress).
#define IDC_LABEL1                  620
#define IDC_LABEL2                  621
#define IDC_LABEL3                  622
// The owner-drawn list of the main window and of the list dialogs.
#define IDC_LIST                    650
// The main text field: text entry, missed-call reply text, scheduled text.
#define IDC_TEXT                    650
// Second edit field: the own number (settings), the group name (group
// editor), the recipients (scheduled text editor, read-only).
#define IDC_NUMBER                  651
#define IDC_GROUP_NAME              651
#define IDC_RECIPIENTS              651
// Check boxes: replies on (missed-call settings), close after a feature
// (settings).
#define IDC_REPLY_ENABLE            652
#define IDC_AUTOEXIT                653
// Date and time picker of the scheduled text editor.
#define IDC_SEND_TIME               654
// Missed-call reply: the caller and the countdown.
#define IDC_CALLER                  623
#define IDC_COUNTDOWN               624
// Reply options: caller mode and delay, each a list box with its spinner.
#define IDC_MODE_SPIN               623
#define IDC_DELAY_SPIN              624
#define IDC_MODE                    655
#define IDC_DELAY                   666
// Character counter of the text fields (count/limit).
#define IDC_COUNTER                 667
// Date range: start and end pickers.
#define IDC_RANGE_START             668
#define IDC_RANGE_END               669
// Backup progress bar.
#define IDC_PROGRESS                670
// Backup options: the folders and the operation's extra option.
#define IDC_INCLUDE_INBOX           671
#define IDC_INCLUDE_SENT            672
#define IDC_EXTRA_OPTION            673

