// The remote-control watch of an output: an event sink that a client hands over with the output's
// automation object, called after every publication of the output on the producer's thread.
#pragma once

#include "platform/dispatch.h"

struct IRemoteOutputEvents : IUnknown {
    // The output's automation object and the IDispatch of the published datatype object. The
    // result is not used.
    STDMETHOD(OnOutput)(IDispatch* pOutput, IDispatch* pData) PURE;
};
