// The key table: key values, PC scan codes and the names scripts use.
// Depends on nothing, so that both consoles and the toolkit share it.
#pragma once

// Key values are the character code, or scan code + 127.
enum : int {
    K_BS = 8,
    K_TAB = 9,
    K_ENTER = 13,
    K_ESC = 27,
    K_F1 = 186,
    K_F2,
    K_F3,
    K_F4,
    K_F5,
    K_F6,
    K_F7,
    K_F8,
    K_F9,
    K_F10,
    K_HOME = 198,
    K_UP = 199,
    K_PGUP = 200,
    K_LEFT = 202,
    K_RIGHT = 204,
    K_END = 206,
    K_DOWN = 207,
    K_PGDN = 208,
    K_INS = 209,
    K_DEL = 210,
    K_CTRL_LEFT = 242,
    K_CTRL_RIGHT = 243,
    // Not a key: the terminal's size changed (no scan code reaches it).
    K_RESIZE = 0x4000,
};

// Up or Down keys that one notch of the wheel gives (the DOS mouse has no wheel).
constexpr int kWheelLines = 3;

// Scan code of a character typed on a US keyboard (0 when none).
int scan_of_char(int c);
// Value of the key the headless script names ("F1", "Alt+X", "a"); -1 if unknown.
int key_by_name(const char* name, int* scan);
