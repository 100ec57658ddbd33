#pragma once

// The framework's standard command, control and string ids.

// Commands
inline constexpr unsigned ID_SEPARATOR = 0;
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_CLOSE = 57602;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_FILE_SAVE_AS = 57604;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
inline constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
inline constexpr unsigned ID_FILE_MRU_FILE16 = 57631;
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;
inline constexpr unsigned ID_INDICATOR_CAPS = 59137;
inline constexpr unsigned ID_INDICATOR_NUM = 59138;
inline constexpr unsigned ID_INDICATOR_SCRL = 59139;
inline constexpr unsigned ID_VIEW_TOOLBAR = 59392;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Control ids of the frame's children; the bars' ids equal their View menu commands.
inline constexpr unsigned AFX_IDW_TOOLBAR = 59392;
inline constexpr unsigned AFX_IDW_STATUS_BAR = 59393;
inline constexpr unsigned AFX_IDW_PANE_FIRST = 59648;

// System menu commands: SC_SIZE + 16 * k has the prompt AFX_IDS_SCFIRST + k.
inline constexpr unsigned SC_SIZE = 61440;
inline constexpr unsigned AFX_IDS_SCFIRST = 61184;

// Strings
inline constexpr unsigned AFX_IDS_APP_TITLE = 57344;
inline constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr unsigned AFX_IDS_OPENFILE = 61440;
inline constexpr unsigned AFX_IDS_SAVEFILE = 61441;
inline constexpr unsigned AFX_IDS_ALLFILTER = 61442;
inline constexpr unsigned AFX_IDS_UNTITLED = 61443;
inline constexpr unsigned AFX_IDP_INVALID_FILENAME = 61696;
inline constexpr unsigned AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
inline constexpr unsigned AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
inline constexpr unsigned AFX_IDP_ASK_TO_SAVE = 61699;
inline constexpr unsigned AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
inline constexpr unsigned AFX_IDP_UNREG_DONE = 61707;
inline constexpr unsigned AFX_IDP_FAILED_INVALID_FORMAT = 61728;
// The file-error text of cause c has the id AFX_IDP_FILE_NONE + c.
inline constexpr unsigned AFX_IDP_FILE_NONE = 61856;

// The framework's own questions about a document's file that another program changed,
// beyond the standard strings: Yes/No, %1 the document's name.
inline constexpr unsigned AFX_IDP_ASK_TO_RELOAD = 61888;  // discard the changes, read again
inline constexpr unsigned AFX_IDP_ASK_TO_REPLACE_CHANGED = 61889;  // write over the other's file
