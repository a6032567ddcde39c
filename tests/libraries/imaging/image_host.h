// A host for the imaging blocks: the recording manager, and a scheduler whose pins are real image
// objects. An input is set by the test (a zero-filled image of a format, whose pixels the test
// writes); an output is made when the block declares its init data, and an in-place output is the
// input's own object. Every UnlockOutput is counted as a publication.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "block_test_host.h"
#include "platform/ipl.h"
#include "zontara/block.h"
#include "zontara/datatypes/imaging.h"

namespace imagingtest {

// An image format: the colour model follows the channels (GRAY for 1, BGR for 3, UNDEFINED for
// others) unless given; interleaved, top-left origin, rows aligned to 4 bytes.
ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels = 1);

class ImageScheduler : public blockhost::RecordingScheduler {
public:
    ImageScheduler();
    ~ImageScheduler() override;

    // Input ID becomes a new zero-filled image of the format (replacing the one before); its
    // image, NULL when the format is refused.
    IplImage* SetInput(int ID, const ZTR_IMAGE_INIT_DATA& format);
    // Input ID's image object made anew with another format while the block keeps its pins, as
    // a producer that re-initialises its output does: the block's init data still says the old
    // format. The new image, zero-filled.
    IplImage* ReplaceInputImage(int ID, const ZTR_IMAGE_INIT_DATA& format);
    IplImage* InputImage(int ID);
    // Output ID is input `input`'s own object (an in-place output).
    void MakeInPlace(int output, int input = 0) { m_inPlace[output] = input; }
    // The output's image (for an in-place output the input's); NULL when there is none.
    IplImage* OutputImage(int ID = 0);
    // The record the block last declared for output ID; false when it declared none.
    bool DeclaredFormat(int ID, ZTR_IMAGE_INIT_DATA* format) const;
    // How often output ID was unlocked (published).
    int Publications(int ID = 0) const;
    // Makes the locks of one pin fail (as a pin without an object), or all succeed again (-1).
    void RefuseInputLock(int ID) { m_refusedInput = ID; }
    void RefuseOutputLock(int ID) { m_refusedOutput = ID; }

    STDMETHOD(GetInputInitData)(DWORD_PTR dwCookie, int ID, void** ppInitData) override;
    STDMETHOD(SetOutputInitData)(DWORD_PTR dwCookie, int ID, void* pInitData) override;
    STDMETHOD(LockInput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(LockOutput)(DWORD_PTR dwCookie, int ID, void** ppDatatype) override;
    STDMETHOD(UnlockOutput)(DWORD_PTR dwCookie, int ID) override;

protected:
    void* InputObject(int ID) override;
    void* OutputObject(int ID) override;

private:
    void Replace(std::map<int, IDTImage*>& pins, int ID, IDTImage* object);

    std::map<int, IDTImage*> m_inputs;
    std::map<int, IDTImage*> m_outputs;
    std::map<int, int> m_inPlace;
    // The init data each input's producer gave it, in its 36-byte form.
    std::map<int, std::vector<BYTE>> m_inputInit;
    std::map<int, ZTR_IMAGE_INIT_DATA> m_declared;
    std::map<int, int> m_published;
    int m_refusedInput = -1;
    int m_refusedOutput = -1;
};

// A block connected to a recording manager, and the calls a test makes of it. Deletes the block
// (its last reference) when it goes.
struct HostedBlock {
    explicit HostedBlock(IZontaraBlock* block);
    ~HostedBlock();
    HostedBlock(const HostedBlock&) = delete;
    HostedBlock& operator=(const HostedBlock&) = delete;

    HRESULT SetInt(int ID, int value);
    HRESULT SetDouble(int ID, double value);
    // The parameter's value as GetParam gives it; the test fails on another cast.
    int GetInt(int ID);
    double GetDouble(int ID);
    // Init then Check, as the engine readies a patch; then Start.
    HRESULT Ready();
    HRESULT Execute() { return block->Execute(0, 0); }
    // The error-level texts, and those of every level, sent since the last call of either.
    std::vector<std::string> TakeErrors();
    std::vector<blockhost::HostMessage> TakeMessages();
    // The icon indices SetIcon was called with, in order, since the last call.
    std::vector<int> TakeIcons();

    IZontaraBlock* block;
    blockhost::RecordingManager manager{1};
};

// The block on a scheduler of the test's kind, connected for the scheduler's whole life.
template <class Scheduler>
struct BasicBlockUnderTest : HostedBlock {
    explicit BasicBlockUnderTest(IZontaraBlock* made) : HostedBlock(made) {
        block->ConnectToScheduler(static_cast<IZontaraScheduler*>(&scheduler), 2);
    }
    ~BasicBlockUnderTest() { block->DisconnectFromScheduler(); }

    Scheduler scheduler;
};

struct BlockUnderTest : BasicBlockUnderTest<ImageScheduler> {
    using BasicBlockUnderTest::BasicBlockUnderTest;
};

}  // namespace imagingtest
