// Resource ids of the automation test program.
#define IDD_FORM 600
#define IDD_SECOND 601
#define IDR_FORM_BAR 400
#define IDR_BOXES_BAR 401

#define IDC_NAME_LABEL 1001
#define IDC_NAME 1002
#define IDC_NOTIFY 1003
#define IDC_OPEN 1004
#define IDC_LIST 1005
#define IDC_STATUS 1006
#define IDC_ITEMS 1007
#define IDC_SECOND_LABEL 1010

#define IDM_RENAME 201
#define IDM_DELETE 202
#define IDM_SORT 203

// The commands of the boxes menu bar ("automation-program boxes").
#define IDM_ASK 211
#define IDM_NOTE 212
#define IDM_SAVE 213
