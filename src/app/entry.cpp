// The program's entry function.
#include "app/entry.h"

int OmbrixMain(HINSTANCE) { return 0; }
