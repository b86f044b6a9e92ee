// platform/system/message_box.h - public: any layer
#pragma once

#include <string>

namespace qn {

// Buttons (low four bits of the flags).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
// Icons.
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Default button (the first one unless one of these is given).
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Answers.
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;

// Shows text under title with the buttons and icon of flags and returns the answer. With a
// display it is a real message box; headless it prints "title: text" to standard error and
// answers with the default button, or with the script's answer when the script gives one.
int messageBox(const std::wstring& text, const std::wstring& title, unsigned flags);

// The answer a button index of the flags' button set stands for.
int messageBoxAnswer(unsigned flags, int buttonIndex);

} // namespace qn
