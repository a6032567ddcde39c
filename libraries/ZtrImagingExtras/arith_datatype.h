// What the two any-datatype arithmetic blocks share: the datatype they found on their input at
// Init, the input's format kept as a copy, the typed interface of an object locked on an
// any-datatype pin, and the clipping of sound samples.
#pragma once

#include "platform/guid.h"
#include "zontara/datatypes/imaging.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/sound.h"
#include "zontara/sdk/block.h"

namespace ztr::extras {

enum class ArithDatatype { None = 0, Scalar = 1, Matrix = 2, SoundBuffer = 4, Image = 8 };

ArithDatatype ArithDatatypeOf(REFCLSID clsid);

// The init data of one input as the block keeps it between Init and the next Init: a copy, so
// that a producer that re-initialises cannot leave the block reading freed memory.
struct ArithFormat {
    ZTR_SCALAR_INIT_DATA scalar{};
    ZTR_MATRIX_INIT_DATA matrix{};
    ZTR_SOUNDBUFFER_INIT_DATA sound{};
    ZTR_IMAGE_INIT_DATA image{};
};

// Reads the record of the datatype from `data` (the host's init data of the input).
ArithFormat ReadArithFormat(ArithDatatype type, const void* data);

// The interface `iid` of an object borrowed from a locked pin (the lock keeps it alive, so no
// reference is kept); NULL for NULL or an object without it.
void* TypedDatatype(void* datatype, REFIID iid);

template <class Interface>
Interface* Typed(void* datatype, REFIID iid) {
    return static_cast<Interface*>(TypedDatatype(datatype, iid));
}

// A sound sample limited to the range -1 to 1.
inline float ClipSample(float sample) {
    return sample > 1.0f ? 1.0f : (sample < -1.0f ? -1.0f : sample);
}

}  // namespace ztr::extras
