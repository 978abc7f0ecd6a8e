#include "images/generate.h"
namespace datagen {
Image MakeTitle() { return Image(640, 480); }
Image MakeMenuStrip() { return Image(526, 210); }
Image MakeHelp() { return Image(640, 480); }
Image MakeCredits() { return Image(640, 480); }
Image MakeAlertScreen() { return Image(640, 480); }
Image MakeAlertFrames() { return Image(450, 332); }
Image MakeAlertOverlay() { return Image(640, 480, kKey); }
Image MakeBackground(int) { return Image(640, 480); }
Image MakeFrame(int) { return Image(640, 480, kKey); }
Image MakeStatic(int) { return Image(640, 360, kKey); }
Image MakeNextPieces(int) { return Image(256, 116, kKey); }
Image MakeGameOver(int) { return Image(140, 43, kKey); }
}
