// A desktop source that reaches for the program by name: the check must reject it.
#include "app/CMainFrame.h"
