#pragma once
// Resource and control identifiers. The numbers are fixed: tests find the
// program's windows and controls by them.

// Dialog templates
#define IDD_MAIN_DIALOG 102
#define IDD_SEARCH_PAGE 103
#define IDD_DOWNLOADS_PAGE 104
#define IDD_COMMUNITY_PAGE 105

// Icon
#define IDI_MAIN 128

// Main window (102)
#define IDC_MAIN_TAB 1000
#define IDC_BANNER 1032
#define IDC_HOME_SITE 1033
#define IDC_TELL_FRIEND 1034
#define IDC_HELP_PAGE 1035
#define IDC_INTERNET_OPTIONS 1036
// The id status bars of dialog-based programs conventionally have: outside
// the range of template controls, so it can never clash with one.
#define IDC_STATUS_BAR 0xE801

// Search page (103)
#define IDC_RESULTS_LIST 1001
#define IDC_SEARCH_GROUP 1002
#define IDC_SEARCH_BUTTON 1004
#define IDC_QUERY_COMBO 1007
#define IDC_SEARCH_STATUS 1030
#define IDC_DOWNLOAD_SELECTED 1056

// The download window, the downloads page, and the community dialogs and page.
#include "resource_community.h"
#include "resource_downloads.h"

#ifndef IDC_STATIC
#define IDC_STATIC -1
#endif
