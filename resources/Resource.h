#pragma once
// Identifiers of kio's dialogs, controls, menu commands, strings and icons.

#include "WinTypes.h"

// Dialogs, menu, icon
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_KIO_DIALOG = 102;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_MENU = 129;
inline constexpr UINT IDR_ACCELERATORS = 130; // the main form's shortcut keys
inline constexpr UINT IDD_QUOTE_DIALOG = 131;
inline constexpr UINT IDD_PART_DIALOG = 132;

// System-menu command of the About entry
inline constexpr UINT IDM_ABOUTBOX = 0x0010;

// Strings
inline constexpr UINT IDS_ABOUTBOX = 101;
inline constexpr UINT IDS_ADMIN_PROMPT = 32776;
inline constexpr UINT IDP_NOT_A_NUMBER = AFX_IDP_NOT_A_NUMBER;
inline constexpr UINT IDP_INTERNAL_FAILURE = AFX_IDP_INTERNAL_FAILURE;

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

// Controls of the quote dialog: the job as the form gave it
inline constexpr int IDC_QUOTE_SELECTION = 1100;
inline constexpr int IDC_QUOTE_CUT = 1101;
inline constexpr int IDC_QUOTE_TABLE_FILE = 1102;
inline constexpr int IDC_QUOTE_LENGTH = 1103;
inline constexpr int IDC_QUOTE_CORNERS = 1104;
inline constexpr int IDC_QUOTE_HOLES = 1105;
inline constexpr int IDC_QUOTE_SPEED1 = 1110; // ... IDC_QUOTE_SPEED1 + 8
inline constexpr int IDC_QUOTE_TIME1 = 1120;  // ... IDC_QUOTE_TIME1 + 8
inline constexpr int IDC_QUOTE_TOTAL = 1129;
// the quantity and the rates, in template order
inline constexpr int IDC_QUOTE_QUANTITY = 1130;
inline constexpr int IDC_QUOTE_MACHINE_RATE = 1131;
inline constexpr int IDC_QUOTE_LABOUR_RATE = 1132;
inline constexpr int IDC_QUOTE_SETUP = 1133;
inline constexpr int IDC_QUOTE_WIRE_FEED = 1134;
inline constexpr int IDC_QUOTE_WIRE_PRICE = 1135;
inline constexpr int IDC_QUOTE_MARGIN = 1136;
inline constexpr int IDC_QUOTE_MINIMUM = 1137;
inline constexpr int IDC_QUOTE_HOURS_PER_DAY = 1138;
// the results and the buttons
inline constexpr int IDC_QUOTE_MACHINE_COST = 1140;
inline constexpr int IDC_QUOTE_SETUP_COST = 1141;
inline constexpr int IDC_QUOTE_WIRE_COST = 1142;
inline constexpr int IDC_QUOTE_SUBTOTAL = 1143;
inline constexpr int IDC_QUOTE_PRICE = 1144;
inline constexpr int IDC_QUOTE_PRICE_PER_PART = 1145;
inline constexpr int IDC_QUOTE_LEAD_TIME = 1146;
inline constexpr int IDC_QUOTE_STATUS = 1147;
inline constexpr int IDC_QUOTE_CURRENCY = 1148;
inline constexpr int IDC_QUOTE_COPY = 1150;
inline constexpr int IDC_QUOTE_PDF = 1151;
inline constexpr int IDC_QUOTE_PRINT = 1152;
inline constexpr int IDC_QUOTE_SAVE_RATES = 1153;
inline constexpr int IDC_QUOTE_CUSTOMER = 1154;
inline constexpr int IDC_QUOTE_PART = 1155;
inline constexpr int IDC_QUOTE_INTERNAL = 1156;

// Controls of the drawing dialog
inline constexpr int IDC_PART_PICTURE = 1160;
inline constexpr int IDC_PART_LAYERS = 1161;
inline constexpr int IDC_PART_UNIT = 1162;
inline constexpr int IDC_PART_LINETYPES = 1163;
inline constexpr int IDC_PART_LENGTH = 1164;
inline constexpr int IDC_PART_CORNERS = 1165;
inline constexpr int IDC_PART_HOLES = 1166;
inline constexpr int IDC_PART_STATUS = 1167;
inline constexpr int IDC_PART_FILE = 1168;

// Menu commands of the main form
inline constexpr UINT ID_FILE_OPEN_TABLE = 32771;
inline constexpr UINT ID_FILE_NEW_TABLE = 32772;
inline constexpr UINT ID_FILE_SAVE_TABLE = 32773;
inline constexpr UINT ID_FILE_SAVE_TABLE_AS = 32774;
inline constexpr UINT ID_SYSTEM_PASSWORD = 32775;
inline constexpr UINT ID_SYSTEM_ADMIN = 32776;
inline constexpr UINT ID_QUOTE = 32777; // Ctrl+P and the form's context menu: the quote dialog

// Shortcut commands of the speed list: Ctrl+C copies and Ctrl+V pastes the slice it shows
inline constexpr UINT ID_EDIT_COPY_SLICE = 32800;
inline constexpr UINT ID_EDIT_PASTE_SLICE = 32801;
