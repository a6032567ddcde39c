// Datatype objects a block makes for itself (the engine owns those of its pins). The block owns
// them and gives them back with ZtrReleaseDatatype.
#pragma once

#include "platform/guid.h"
#include "platform/unknown.h"

// Creates an object of class *pclsid in-process and returns its *piid interface (cast it to that
// interface); NULL on failure. The creation's HRESULT becomes the thread's error code. NULL for
// either argument gives NULL and leaves the error code as it was.
IUnknown* ZtrCreateDatatype(const CLSID* pclsid, const IID* piid);
// Releases the object (nothing for NULL); the count the release returns becomes the error code.
void ZtrReleaseDatatype(IUnknown* p);
