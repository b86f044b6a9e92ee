// Message boxes: shown by the host (a real one with a display, standard error headless).
#include "platform/system/message_box.h"

#include "platform/host/host.h"

#include <vector>

namespace qn {

namespace {

// Turns the flag bits into button labels, an icon and a default button, has the host show the box,
// and maps the chosen index back to an answer code. Labels and answers are tied together by
// position alone, so the order in buttonsOf must match the indices in messageBoxAnswer.
std::vector<std::wstring> buttonsOf(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {L"OK", L"Cancel"};
    case MB_YESNOCANCEL:
        return {L"Yes", L"No", L"Cancel"};
    case MB_YESNO:
        return {L"Yes", L"No"};
    default:
        return {L"OK"};
    }
}

// The icon is a number in bits 4 to 7, not separate bits: 0x30 is also 0x10 | 0x20, so the masked
// value has to be compared whole.
MessageIcon iconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return MessageIcon::Error;
    case MB_ICONQUESTION:
        return MessageIcon::Question;
    case MB_ICONEXCLAMATION:
        return MessageIcon::Warning;
    case MB_ICONINFORMATION:
        return MessageIcon::Information;
    default:
        return MessageIcon::None;
    }
}

} // namespace

int messageBoxAnswer(unsigned flags, int buttonIndex) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return buttonIndex == 1 ? ID_CANCEL : ID_OK;
    case MB_YESNOCANCEL:
        return buttonIndex == 1 ? ID_NO : buttonIndex == 2 ? ID_CANCEL : ID_YES;
    case MB_YESNO:
        return buttonIndex == 1 ? ID_NO : ID_YES;
    default:
        return ID_OK;
    }
}

int messageBox(const std::wstring& text, const std::wstring& title, unsigned flags) {
    std::vector<std::wstring> buttons = buttonsOf(flags);
    int defaultIndex = (flags & MB_DEFBUTTON3) != 0 ? 2 : (flags & MB_DEFBUTTON2) != 0 ? 1 : 0;
    // MB_YESNO with MB_DEFBUTTON3 asks for index 2 of two buttons and falls back to 0.
    if (defaultIndex >= static_cast<int>(buttons.size())) {
        defaultIndex = 0;
    }
    int chosen = host().messageBox(text, title, buttons, defaultIndex, iconOf(flags));
    // An index outside the set, negative ones included, counts as the default button.
    if (chosen < 0 || chosen >= static_cast<int>(buttons.size())) {
        chosen = defaultIndex;
    }
    return messageBoxAnswer(flags, chosen);
}

} // namespace qn
