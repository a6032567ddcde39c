// Window messages to objects that stand for windows, with Win32's names.
//
// An HWND is a QObject* (a QWidget* for real windows) that has registered itself as a window for
// its life (ztr::MessageTarget does so; see platform/qt/message_event.h). Messages are Qt events
// delivered on the object's own thread. The functions are implemented in ZtrPlatformQt: link it
// to use them; this header itself needs no Qt.
#pragma once

#include "platform/thread.h"  // WM_NULL, WM_USER, WM_APP and the other message numbers
#include "platform/types.h"

inline constexpr LONG ERROR_INVALID_WINDOW_HANDLE = 1400;

// Queues the message for the window's thread and returns at once; safe from any thread. A message
// still queued when the window is destroyed is dropped. FALSE with ERROR_INVALID_WINDOW_HANDLE when
// hWnd is not a live window.
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// On the window's thread: calls the handler at once. From another thread: queues the message
// behind those already posted and waits until the window's thread has handled it (that thread
// must run its event loop). Returns the handler's result; 0 when hWnd is not a live window or the
// window is destroyed before it handles the message. Unlike Windows, a thread waiting here does
// not handle messages sent meanwhile to its own windows: two threads sending to each other's
// windows at the same time wait for ever.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND hWnd);
