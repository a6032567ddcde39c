// The manager probe: a block whose Command parameter makes it call the manager interface, so that
// the tests drive the manager exactly as a block of a plug-in library does.
//
// A command is one text: a verb, then an integer argument where the verb takes one, then the rest
// of the text. SetParam of the command answers the HRESULT the manager gave.
//   "message <level> <text>"  a message at that contract level (a continuation adds 1024)
//   "icon <index>"            shows that icon (the probe has three)
//   "label"                   reads the label into the Label parameter
//   "paint", "private", "info", "dialog", "stop", "unlock"
//   "param <id>"              NotifyParamChange
//   "value <n>"               the Value parameter becomes n, without telling anyone
//   "enable <id> <0|1>"       EnableParam
//   "quit <flags>"            QuitZontara
//   "activate <0|1>"          SetBlockActivation
#pragma once

#include "platform/guid.h"

// {5E7F1C2A-9B3D-4A6E-8C51-0D2F4B6A8E13}
inline constexpr CLSID CLSID_ManagerProbe = {
    0x5E7F1C2A, 0x9B3D, 0x4A6E, {0x8C, 0x51, 0x0D, 0x2F, 0x4B, 0x6A, 0x8E, 0x13}};

enum ManagerProbeParam { kProbeCommand = 0, kProbeValue = 1, kProbeLabel = 2, kProbeNumParams = 3 };

inline constexpr int kProbeNumIcons = 3;
