#pragma once
// Identifiers of kio's dialogs, controls, menu commands, strings and icons.

#include "WinTypes.h"

// Dialogs, menu, icon
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_KIO_DIALOG = 102;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_MENU = 129;
inline constexpr UINT IDR_ACCELERATORS = 130; // the main form's shortcut keys

// System-menu command of the About entry
inline constexpr UINT IDM_ABOUTBOX = 0x0010;

// Strings
inline constexpr UINT IDS_ABOUTBOX = 101;
inline constexpr UINT IDS_ADMIN_PROMPT = 32776;
inline constexpr UINT IDP_NOT_A_NUMBER = 61713;
inline constexpr UINT IDP_INTERNAL_FAILURE = 61704;

// Controls of the main form
inline constexpr int IDC_STATIC = -1;
inline constexpr int IDC_COMBO_EDIT = 1001; // the text field of an editable combo box
inline constexpr int IDC_MACHINE = 1006;
inline constexpr int IDC_WIRE = 1007;
inline constexpr int IDC_MATERIAL = 1008;
inline constexpr int IDC_OPENING_CLOSE = 1010;
inline constexpr int IDC_OPENING_U = 1011;
inline constexpr int IDC_OPENING_ALL = 1012;
inline constexpr int IDC_THICKNESS = 1013;
inline constexpr int IDC_LENGTH = 1015;
inline constexpr int IDC_CORNERS = 1016;
inline constexpr int IDC_HOLES = 1017;
inline constexpr int IDC_TRIM = 1019;
inline constexpr int IDC_SPEED1 = 1020;
inline constexpr int IDC_SPEED2 = 1021;
inline constexpr int IDC_SPEED3 = 1022;
inline constexpr int IDC_SPEED4 = 1023;
inline constexpr int IDC_SPEED5 = 1024;
inline constexpr int IDC_SPEED6 = 1025;
inline constexpr int IDC_SPEED7 = 1026;
inline constexpr int IDC_SPEED8 = 1027;
inline constexpr int IDC_SPEED9 = 1028;
inline constexpr int IDC_TIME1 = 1029;
inline constexpr int IDC_TIME2 = 1030;
inline constexpr int IDC_TIME3 = 1031;
inline constexpr int IDC_TIME4 = 1032;
inline constexpr int IDC_TIME5 = 1033;
inline constexpr int IDC_TIME6 = 1034;
inline constexpr int IDC_TIME7 = 1035;
inline constexpr int IDC_TIME8 = 1036;
inline constexpr int IDC_TIME9 = 1037;
inline constexpr int IDC_MACHINE_LABEL = 1038;
inline constexpr int IDC_COMPUTE = 1039;
inline constexpr int IDC_TOTAL = 1040;
inline constexpr int IDC_HOURS = 1043;
inline constexpr int IDC_STORE = 1044;
inline constexpr int IDC_SPEED_LIST = 1045;
inline constexpr int IDC_DATA_FILE_LABEL = 1047;
inline constexpr int IDC_WIRE_LABEL = 1048;
inline constexpr int IDC_MATERIAL_LABEL = 1049;
inline constexpr int IDC_CORNERS_LABEL = 1050;
inline constexpr int IDC_HOLES_LABEL = 1051;
inline constexpr int IDC_TRIM_LABEL = 1052;
inline constexpr int IDC_LENGTH_LABEL = 1053;
inline constexpr int IDC_THICKNESS_LABEL = 1054;
inline constexpr int IDC_TOTAL_LABEL = 1055;

// Controls of the About/password dialog
inline constexpr int IDC_PASSWORD = 1015;

// Menu commands of the main form
inline constexpr UINT ID_FILE_OPEN_TABLE = 32771;
inline constexpr UINT ID_FILE_NEW_TABLE = 32772;
inline constexpr UINT ID_FILE_SAVE_TABLE = 32773;
inline constexpr UINT ID_FILE_SAVE_TABLE_AS = 32774;
inline constexpr UINT ID_SYSTEM_PASSWORD = 32775;
inline constexpr UINT ID_SYSTEM_ADMIN = 32776;
