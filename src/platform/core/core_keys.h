// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual-key codes the game uses and the key state's held bit; includes nothing.
#pragma once

constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;     // either Shift key
constexpr int VK_CONTROL = 0x11;   // either Control key
constexpr int VK_MENU = 0x12;      // either Alt key
// The left and the right one of each: two keys a player can give two actions.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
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
