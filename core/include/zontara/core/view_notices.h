// The notices the engine posts to the window of a patch's view (the view window of the editor
// link). The view hands each on, on the GUI thread, to the document or to the block view named
// in wParam.
#pragma once

#include "platform/thread.h"  // WM_APP

// wParam: the CScheduler; lParam 0.
inline constexpr UINT WM_SCHEDULER_STARTED = WM_APP + 15;
inline constexpr UINT WM_SCHEDULER_STOPPED = WM_APP + 17;

// wParam: the block view (the block's manager cookie), unless said otherwise.
inline constexpr UINT WM_BLOCK_UPDATEPAINT = WM_APP + 20;   // lParam 0
inline constexpr UINT WM_BLOCK_PARAMCHANGED = WM_APP + 21;  // lParam: parameter ID, -1 for all
inline constexpr UINT WM_BLOCK_PRIVATEDATACHANGED = WM_APP + 22;  // lParam 0
inline constexpr UINT WM_BLOCK_INFOCHANGED = WM_APP + 23;         // lParam 0
inline constexpr UINT WM_BLOCK_GUICALLBACK = WM_APP + 24;  // wParam: the call-back record; lParam 0
inline constexpr UINT WM_BLOCK_LABELCHANGED = WM_APP + 25;  // lParam: parameter ID
