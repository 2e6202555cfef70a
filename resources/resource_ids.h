/* Resource ids of the program, shared by the .rc files and the code. Plain #defines, for the resource compiler. */
#ifndef KESTRUNE_RESOURCE_IDS_H
#define KESTRUNE_RESOURCE_IDS_H

/* Pictures */
#define IDC_CELL_CURSOR 104
#define IDI_APP 128
#define IDB_LOGO 133
#define IDB_STATUS_IMAGES 134
#define IDB_ADAPTER_IMAGES 136
#define IDB_BEZEL_SELECTED 144
#define IDB_RESTART_BANNER 157
#define IDI_MFCD_ORIENTATION 158
#define IDB_BEZEL 160
#define IDP_GEAR 161
#define IDI_INSTALLATION 162
#define IDB_LINK_ICONS 174
#define IDB_MENU_PICTURES 176
#define IDP_CENTER_VIEWPORT 1004

/* Custom resource type of the PNG pictures */
#define RT_PNG_NAME "PNG"

/* Menus */
#define IDR_TRAY_MENU 131
#define ID_TRAY_OPEN 32771
#define ID_TRAY_EXIT 32772

/* Dialogs */
#define IDD_MAIN 135
#define IDD_UPDATE 148
#define IDD_NOTIFY 149
#define IDD_PLANE_STATUS_DEBUG 136

/* Controls of the main window */
#define IDC_STATUS_LIST 1000
#define IDC_ADAPTER_LIST 1001
#define IDC_STATUS_LABEL 1002
#define IDC_CLIENT_LIST 1003
#define IDC_INSTALLED_LIST 1004
#define IDC_LOGO_HOLDER 1023
#define IDC_CAPTURE_RATE 1052
#define IDC_CHECK_PUBLIC_IP 1053
#define IDC_ADAPTER_LABEL 1059
#define IDC_INSTALLED_LABEL 1061
#define IDC_CLIENT_LABEL 1062
#define IDC_ADD_PATH 1071
#define IDC_HEADER_LINE 1090

/* Controls of the update dialog (148) and the change-history notice (149) */
#define IDC_LATER 1005
#define IDC_UPDATE_OK 1006
#define IDC_NOTIFY_TEXT 1011
#define IDC_UPDATE_STATUS 1039
#define IDC_UPDATE_PROGRESS 1063
#define IDC_UPDATE_BUTTON 1064
#define IDC_UPDATE_LINE 1065
#define IDC_AUTO_UPDATE 1066

/* Controls of the debug dialog (136) */
#define IDC_DEBUG_ELEMENT_LIST 1000
#define IDC_DEBUG_CLEAR_ALL 1004
#define IDC_DEBUG_DEVICE_1 1005
#define IDC_DEBUG_DEVICE_7 1011
#define IDC_DEBUG_SEND_TEXT 1012
#define IDC_DEBUG_SEND 1013
#define IDC_DEBUG_RECORD 1015
#define IDC_DEBUG_CLEAR_HISTORY 1016
#define IDC_DEBUG_HISTORY_LIST 1017
#define IDC_DEBUG_HEX_VIEW 1019
#define IDC_DEBUG_LABEL 1022

#endif
