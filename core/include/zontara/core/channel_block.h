// What a link channel asks of the block instances at its two ends. The block instance implements
// it; the channel never sees the instance's other state. Producer and consumer are each reached
// through this interface, so a channel and its connections work on any blocks that answer it.
#pragma once

#include <string>

#include "platform/guid.h"
#include "platform/types.h"
#include "zontara/block_info.h"
#include "zontara/param.h"

class CChannel;
class CChannelConsumer;
class CDatatypeType;
class CParamValue;
class CScheduler;

class IChannelBlock {
public:
    virtual ~IChannelBlock() = default;

    // The host copy of the block information. The output records are writable, for what the
    // block declares at initialisation (SetOutputCLSID, SetOutputIID).
    virtual int GetNumInputs() const = 0;
    virtual int GetNumOutputs() const = 0;
    virtual const ZTR_INPUT_INFO* GetInputInfo(int nInput) const = 0;
    virtual ZTR_OUTPUT_INFO* GetOutputInfo(int nOutput) = 0;
    // Declared (0 .. iNumParams - 1) and system parameters; NULL for any other ID.
    virtual const ZTR_PARAM_INFO* GetParamInfo(int nParamID) const = 0;
    // iNumParams: the number of the block's own parameters.
    virtual int GetNumParams() const = 0;

    // The one connection that feeds an input, or NULL; the channel keeps the table in step with
    // its links.
    virtual CChannelConsumer* GetInputConnection(int nInput) const = 0;
    virtual void SetInputConnection(int nInput, CChannelConsumer* pConnection) = 0;
    // The instance's channel for an output.
    virtual CChannel* GetOutputChannel(int nOutput) const = 0;

    // The scheduler the block runs on; NULL while the patch is unlocked. Only compared.
    virtual CScheduler* GetScheduler() const = 0;
    // The datatype of that class in the catalog the instance comes from; NULL when not installed.
    virtual CDatatypeType* FindDatatype(REFCLSID clsid) const = 0;
    // The name the patch gave the block (for messages).
    virtual const std::string& GetName() const = 0;
    // A message through the manager for this block (a host message level).
    virtual void Message(const char* pszText, int nLevel) const = 0;
    // Posts WM_BLOCK_PARAMCHANGED (block view, parameter ID) to the window of the document's
    // view, when there is one; any thread.
    virtual void PostParamChanged(int nParamID) const = 0;

    // Parameters fed by a link: set at once (same scheduler), queued to the block's own
    // scheduler (another scheduler; a newer value replaces a pending one), and given to the
    // sampled-parameter record of a declared parameter.
    virtual HRESULT SetParam(int nParamID, const CParamValue& value) = 0;
    virtual void QueueParamChange(int nParamID, const CParamValue& value) = 0;
    virtual void PushParamSample(int nParamID, const CParamValue& value) = 0;
    // A required input, fed from another scheduler, received its first data (producer's thread):
    // the block's scheduler looks at what it held back for it.
    virtual void OnRequiredInputServed() {}

protected:
    IChannelBlock() = default;
    IChannelBlock(const IChannelBlock&) = default;
    IChannelBlock& operator=(const IChannelBlock&) = default;
};
