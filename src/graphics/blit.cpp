// The two blit functions.
#include "graphics/blit.h"

void HardwareBlit(IDirectDrawSurface*, IDirectDrawSurface*, int32_t, RECT*, RECT*, int32_t, int32_t, int32_t) {}
void SoftwareBlit(IDirectDrawSurface*, IDirectDrawSurface*, int32_t, RECT*, RECT*, int32_t, int32_t, int32_t) {}
