#pragma once
// Identifiers of the download window and the "Download Folder" page.

// The download window (template 144). Its button is IDCANCEL (2) in every state.
#define IDD_DOWNLOAD_DIALOG 144
#define IDC_DOWNLOAD_PROGRESS_BAR 1004
#define IDC_DOWNLOAD_SOURCE 1006
#define IDC_DOWNLOAD_PROGRESS_TEXT 1007
#define IDC_DOWNLOAD_TO 1008
#define IDC_DOWNLOAD_RATE 1009

// "Download Folder" page (template 104, IDD_DOWNLOADS_PAGE in resource.h).
#define IDC_DOWNLOADS_LIST 1014
#define IDC_DOWNLOADS_REFRESH 1015
#define IDC_DOWNLOADS_FOLDER 1016
#define IDC_DOWNLOADS_DELETE 1023
#define IDC_DOWNLOADS_PLAY 1024
