// Message boxes with Win32's names and answers.
//
// With a display the box is a modal Qt message box shown on the GUI thread; a caller on another
// thread waits for the answer. Without a display (no QApplication, or the offscreen or minimal
// platform) nobody could answer, so the caption and the text go to standard error and to the
// message log hook, and the box answers at once with the button that lets the program go on
// (see MessageBox).
//
// Implemented in ZtrPlatformGui; this header needs no Qt.
#pragma once

#include "platform/types.h"

// Button sets (the low four bits of the type).
inline constexpr UINT MB_OK = 0x00000000u;
inline constexpr UINT MB_OKCANCEL = 0x00000001u;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002u;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003u;
inline constexpr UINT MB_YESNO = 0x00000004u;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005u;
inline constexpr UINT MB_TYPEMASK = 0x0000000Fu;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010u;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020u;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030u;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040u;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0u;
// Modality and activation.
inline constexpr UINT MB_APPLMODAL = 0x00000000u;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000u;
inline constexpr UINT MB_TASKMODAL = 0x00002000u;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000u;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows text under caption with the buttons and icon of type and returns the button pressed.
// The box is modal to hOwner (a QWidget window) when given; without an owner a task-modal box is
// placed over the application's active window. Safe from any thread.
//
// Without a display, or when the box cannot be shown (the application is quitting), the answer is
// the one that goes on without acting: IDOK for MB_OK, IDIGNORE for MB_ABORTRETRYIGNORE, IDNO for
// MB_YESNO, IDCANCEL for the other sets. The message log hook and standard error then receive the
// text: "<caption>\n<text>", with a line feed added when the text does not end in one.
int MessageBox(HWND hOwner, LPCSTR text, LPCSTR caption, UINT type);

namespace ztr {

// Receives a message box's text that nobody could see (no display). Called on the thread that
// asked for the box, before it returns; type is the box's type, so the receiver can tell an error
// (MB_ICONSTOP) from a notice.
using MessageLogHook = void (*)(LPCSTR caption, LPCSTR text, UINT type);

// The engine installs its message log here once its manager exists; NULL removes it. Returns the
// hook it replaces. One hook per process; safe from any thread.
MessageLogHook SetMessageLogHook(MessageLogHook hook);

}  // namespace ztr
