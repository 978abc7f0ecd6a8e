// What the key state needs from the mouse stand-in.
#pragma once

namespace mouse::internal {

// Every button down now reads as up until it has been released (see IgnoreHeldKeys).
void IgnoreHeldButtons();

}  // namespace mouse::internal
