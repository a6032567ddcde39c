// The description of a stream's samples that the movie and media readers hand each other: its
// kinds, its sample size and a format block of its own (task memory) with an optional object.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"
#include "platform/unknown.h"

struct AM_MEDIA_TYPE {
    GUID majortype;
    GUID subtype;
    BOOL bFixedSizeSamples;
    BOOL bTemporalCompression;
    ULONG lSampleSize;
    GUID formattype;
    IUnknown* pUnk;
    ULONG cbFormat;
    BYTE* pbFormat;
};

// Frees what the record holds, not the record: the format block (CoTaskMemFree) when its size is
// not zero, then the object, each cleared after.
void ReleaseMediaType(AM_MEDIA_TYPE& mediaType);
