/*
 * Supplies pictures of set sizes with nothing drawn on them; only the alert overlay is given a
 * fill, kKey.
 */
#include "images/generate.h"
namespace datagen {
Image MakeTitle() { return Image(640, 480); }
Image MakeMenuStrip() { return Image(526, 210); }
Image MakeHelp() { return Image(640, 480); }
Image MakeCredits() { return Image(640, 480); }
Image MakeAlertScreen() { return Image(640, 480); }
Image MakeAlertFrames() { return Image(450, 332); }
Image MakeAlertOverlay() { return Image(640, 480, kKey); }
}
