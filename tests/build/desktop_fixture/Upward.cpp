// A desktop source that reaches for the program through "..": the check must reject it.
#include "../PictureImages.h"
