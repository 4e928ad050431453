#pragma once
// The keys and mouse buttons the input layer knows, in the engine's order (the order a scan over
// every key code sees them). Each has its code name ("LeftShift") and its key name ("left shift").

#include <cstdint>
#include <span>
#include <string_view>

// X(code, key name). Character keys are named by their character, keypad keys in brackets.
// clang-format off
#define ENGINE_KEYCODES(X)                                                                       \
    X(None, "none") X(Backspace, "backspace") X(Tab, "tab") X(Clear, "clear")                    \
    X(Return, "return") X(Pause, "pause") X(Escape, "escape") X(Space, "space")                  \
    X(Exclaim, "!") X(DoubleQuote, "\"") X(Hash, "#") X(Dollar, "$") X(Percent, "%")             \
    X(Ampersand, "&") X(Quote, "'") X(LeftParen, "(") X(RightParen, ")") X(Asterisk, "*")        \
    X(Plus, "+") X(Comma, ",") X(Minus, "-") X(Period, ".") X(Slash, "/")                        \
    X(Alpha0, "0") X(Alpha1, "1") X(Alpha2, "2") X(Alpha3, "3") X(Alpha4, "4") X(Alpha5, "5")    \
    X(Alpha6, "6") X(Alpha7, "7") X(Alpha8, "8") X(Alpha9, "9")                                  \
    X(Colon, ":") X(Semicolon, ";") X(Less, "<") X(Equals, "=") X(Greater, ">") X(Question, "?") \
    X(At, "@") X(LeftBracket, "[") X(Backslash, "\\") X(RightBracket, "]") X(Caret, "^")         \
    X(Underscore, "_") X(BackQuote, "`")                                                         \
    X(A, "a") X(B, "b") X(C, "c") X(D, "d") X(E, "e") X(F, "f") X(G, "g") X(H, "h") X(I, "i")    \
    X(J, "j") X(K, "k") X(L, "l") X(M, "m") X(N, "n") X(O, "o") X(P, "p") X(Q, "q") X(R, "r")    \
    X(S, "s") X(T, "t") X(U, "u") X(V, "v") X(W, "w") X(X, "x") X(Y, "y") X(Z, "z")              \
    X(LeftCurlyBracket, "{") X(Pipe, "|") X(RightCurlyBracket, "}") X(Tilde, "~")                \
    X(Delete, "delete")                                                                          \
    X(Keypad0, "[0]") X(Keypad1, "[1]") X(Keypad2, "[2]") X(Keypad3, "[3]") X(Keypad4, "[4]")    \
    X(Keypad5, "[5]") X(Keypad6, "[6]") X(Keypad7, "[7]") X(Keypad8, "[8]") X(Keypad9, "[9]")    \
    X(KeypadPeriod, "[.]") X(KeypadDivide, "[/]") X(KeypadMultiply, "[*]") X(KeypadMinus, "[-]") \
    X(KeypadPlus, "[+]") X(KeypadEnter, "enter") X(KeypadEquals, "[=]")                          \
    X(UpArrow, "up") X(DownArrow, "down") X(RightArrow, "right") X(LeftArrow, "left")            \
    X(Insert, "insert") X(Home, "home") X(End, "end") X(PageUp, "page up")                       \
    X(PageDown, "page down")                                                                     \
    X(F1, "f1") X(F2, "f2") X(F3, "f3") X(F4, "f4") X(F5, "f5") X(F6, "f6") X(F7, "f7")          \
    X(F8, "f8") X(F9, "f9") X(F10, "f10") X(F11, "f11") X(F12, "f12") X(F13, "f13")              \
    X(F14, "f14") X(F15, "f15")                                                                  \
    X(Numlock, "numlock") X(CapsLock, "caps lock") X(ScrollLock, "scroll lock")                  \
    X(RightShift, "right shift") X(LeftShift, "left shift") X(RightControl, "right ctrl")        \
    X(LeftControl, "left ctrl") X(RightAlt, "right alt") X(LeftAlt, "left alt")                  \
    X(RightCommand, "right cmd") X(LeftCommand, "left cmd") X(AltGr, "alt gr") X(Help, "help")   \
    X(Print, "print screen") X(SysReq, "sys req") X(Break, "break") X(Menu, "menu")              \
    X(Mouse0, "mouse 0") X(Mouse1, "mouse 1") X(Mouse2, "mouse 2") X(Mouse3, "mouse 3")          \
    X(Mouse4, "mouse 4") X(Mouse5, "mouse 5") X(Mouse6, "mouse 6")
// clang-format on

enum class KeyCode : std::uint16_t {
#define ENGINE_KEYCODE_ENUM(code, name) code,
    ENGINE_KEYCODES(ENGINE_KEYCODE_ENUM)
#undef ENGINE_KEYCODE_ENUM
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;

// Every key code but None, in the engine's order.
std::span<const KeyCode> AllKeyCodes();
std::string_view         KeyCodeName(KeyCode key);  // "LeftShift"; "" out of range
std::string_view         KeyName(KeyCode key);      // "left shift"; "" out of range
// By key name ("space", "left shift", "[1]") or code name in any case ("Space", "leftshift");
// false when neither matches.
bool KeyCodeFromName(std::string_view name, KeyCode& key);
