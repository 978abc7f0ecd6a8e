// The asynchronous key-state query and the virtual-key codes the game uses.
#pragma once
#include <cstdint>

constexpr int VK_RETURN = 0x0D;
constexpr int VK_CONTROL = 0x11;   // either Control key
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_PAUSE = 0x13;   // the platform's own, with P: they pause and resume
constexpr int VK_P = 0x50;

constexpr uint16_t kKeyHeldBit = 0x8000;

// The key's state at this moment: bit 0x8000 is set while the key is held. Runs the pump first.
// Unknown codes read as not held. Two corrections for machines faster than the game's own: a press
// released before this read came still reads as held once, and a key that was down at the last
// IgnoreHeldKeys reads as not held until it has been released.
int16_t GetAsyncKeyState(int virtualKey);

// Every key and mouse button that is down now reads as up until it has been released. Called where a
// new screen or wait begins, so the press that led to it does not act on it as well.
void IgnoreHeldKeys();

// True when the key's high bit is set: the test the whole game uses.
inline bool KeyDown(int virtualKey) { return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & kKeyHeldBit) != 0; }
