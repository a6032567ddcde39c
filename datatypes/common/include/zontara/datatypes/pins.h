// What the pins of every datatype share in a block's declaration: the flags of a required input,
// pins of any datatype, an output that is the block's own copy of an input, and the init data the
// producer of an input gives it. The datatype headers (math_pins.h, sound_pins.h, ...) build their
// typed pins on these.
//
// Header-only: a block library uses the datatypes through their interfaces and never links a
// datatype library. Blocks of both SDK generations use it.
#pragma once

#include "platform/types.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/declared_params.h"

// An input that must be fed for the block to initialise and to run.
inline constexpr DWORD kRequiredInput = ZTRIF_REQUIRED_INITIALIZATION | ZTRIF_REQUIRED_EXECUTION;

// A pin that takes or gives any datatype; an output of any datatype follows the class of input
// `anyIndex`.
constexpr ZtrInputDecl AnyInput(const char* name, DWORD flags = kRequiredInput) {
    return {name, CLSID_NULL, IID_IZontaraDatatype, flags};
}
constexpr ZtrOutputDecl AnyOutput(const char* name, int inPlaceIndex = -1, int anyIndex = 0) {
    return {name, CLSID_NULL, IID_IZontaraDatatype, inPlaceIndex, anyIndex};
}

// An output that is the block's own copy of input `input`, rewritten where it stands; its class is
// the input's.
constexpr ZtrOutputDecl InPlaceOutput(const char* name, REFIID iid, int input = 0) {
    return {name, CLSID_NULL, iid, input};
}

// The init data the producer of input ID gives it, or NULL when the host has none (the thread's
// error code says why). Pins is the block: CZtrBlock, or the older generation's scheduler client,
// whose lookup answers through an out argument.
template <class InitData, class Pins>
const InitData* InputInitData(Pins* pins, int ID) {
    if constexpr (requires { pins->GetInputInitData(ID); }) {
        return static_cast<const InitData*>(pins->GetInputInitData(ID));
    } else {
        void* data = nullptr;
        if (FAILED(pins->GetInputInitData(ID, &data))) {
            return nullptr;
        }
        return static_cast<const InitData*>(data);
    }
}

// The init data of input ID copied into *format; false, and *format unchanged, without it.
template <class InitData, class Pins>
bool ReadInputInitData(Pins* pins, int ID, InitData* format) {
    const InitData* data = InputInitData<InitData>(pins, ID);
    if (data == nullptr) {
        return false;
    }
    *format = *data;
    return true;
}
