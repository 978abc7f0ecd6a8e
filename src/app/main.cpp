// The program: everything is in the game library; main only calls its entry function.
#include "app/entry.h"

int main() { return OmbrixMain(nullptr); }
