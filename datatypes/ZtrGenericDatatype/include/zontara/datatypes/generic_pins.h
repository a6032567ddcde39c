// The string, list and bang pins as block declarations name them. Header-only
// (zontara/datatypes/pins.h says why).
#pragma once

#include "zontara/datatypes/generic.h"
#include "zontara/datatypes/pins.h"

constexpr ZtrInputDecl StringInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTString, IID_IDTString, flags};
}
constexpr ZtrOutputDecl StringOutput(const char* name) {
    return {name, CLSID_DTString, IID_IDTString};
}

constexpr ZtrInputDecl ListInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_DTList, IID_IDTList, flags};
}
constexpr ZtrOutputDecl ListOutput(const char* name) {
    return {name, CLSID_DTList, IID_IDTList};
}

// A bang carries no value: its pins name the base interface.
constexpr ZtrOutputDecl BangOutput(const char* name) {
    return {name, CLSID_DTBang, IID_IZontaraDatatype};
}
