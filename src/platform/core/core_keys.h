// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual-key codes the game uses and the key state's held bit; includes nothing.
#pragma once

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
constexpr int VK_F2 = 0x71;     // the menu's way to the options screen

constexpr unsigned short kKeyHeldBit = 0x8000;
