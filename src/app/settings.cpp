// Reading "vexlin.cfg" into GlobalSettings.
#include "app/settings.h"

int ParseGlobalSettings(const char*) { return 0; }
