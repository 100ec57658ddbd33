#pragma once

// The program's own resource and command ids.

inline constexpr unsigned IDR_MAINFRAME = 128;  // menu, accelerators, toolbar, icon, template
inline constexpr unsigned IDR_DOCUMENT_ICON = 129;
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDP_OLE_INIT_FAILED = 100;
inline constexpr unsigned ID_FILE_EXPORT_XML = 32771;
