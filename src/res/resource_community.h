#pragma once
// Identifiers of the tell-a-friend dialog, the closing prompt, the
// new-version dialog and the "Tell A Friend" page.

// Dialog templates
#define IDD_TELL_FRIEND 152
#define IDD_NEW_VERSION 156
#define IDD_PLEASE_TELL 157

// Tell-a-friend dialog (152). The addresses are numbered by id, not by where
// their boxes sit: 1 top left, 3 top right, 2 bottom left, 4 bottom right.
#define IDC_FRIEND_NAME 1040
#define IDC_FRIEND_EMAIL2 1041
#define IDC_FRIEND_EMAIL1 1042
#define IDC_FRIEND_EMAIL3 1043
#define IDC_FRIEND_EMAIL4 1044
#define IDC_SEND_EMAIL 1045
#define IDC_CANCEL_EMAIL 1046

// "Tell A Friend" page (105)
#define IDC_HUGE_TELL_FRIEND 1053
#define IDC_FEEDBACK 1054
#define IDC_SEND_FEEDBACK 1055
