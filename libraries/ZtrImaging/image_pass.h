// One Execute of an imaging block over its pins, in the library's order: lock the inputs in input
// order and take their images, lock the output, and on the way out unlock the inputs and then the
// output (which publishes it). It also guards the block against images whose format changed since
// Init: the engine fixes a pin's format when the patch is initialised, but a producer may make its
// image anew while the patch runs, and the image operations must never be handed buffers of
// another size or depth than the block prepared for.
//
//     HRESULT CThreshold::OnExecute() {
//         CIplErrorCheck check(this);
//         ztr::imaging::CImagePass pass(*this, m_formatWatch);
//         IplImage* src = pass.Input(0, m_inputFormat);
//         IplImage* dst = src != nullptr ? pass.Output(0, m_output.format) : nullptr;
//         if (dst == nullptr)
//             return pass.Result();
//         iplThreshold(src, dst, m_threshold);
//         return S_OK;
//     }
#pragma once

#include <vector>

#include "platform/ipl.h"
#include "platform/types.h"
#include "zontara/datatypes/image_pins.h"
#include "zontara/oldsdk/manager_client.h"
#include "zontara/oldsdk/scheduler_client.h"

namespace ztr::imaging {

// The record of a new output image, kept by the block for the host as its byte form.
struct CImageOutputRecord {
    ZTR_IMAGE_INIT_DATA format{};
    BYTE bytes[ZTR_IMAGE_INIT_DATA_SIZE]{};

    // Hands `format` to the host as output ID's init data; the host's answer.
    HRESULT Declare(CZtrOldSchedulerClient& pins, int ID);
};

// Whether the image has the format's size, depth, channel count and data order.
bool HasFormat(const IplImage& image, const ZTR_IMAGE_INIT_DATA& format);

// Reports a change of a pin's format once, not at every frame: the first refused image of a pin
// sends one error-level message; the watch stays quiet while that pin's images keep refused, and
// speaks again after an image of the right format came on it (or after Reset, which Init calls).
class CFormatWatch {
public:
    enum class Pin { Input, Output };

    void Reset() { m_reported = 0; }
    // True when the image fits; otherwise reports (once) and returns false.
    bool Accept(CZtrOldManagerClient& manager, Pin pin, int ID, const IplImage& image,
                const ZTR_IMAGE_INIT_DATA& expected);
    // The same for input ID.
    bool Accept(CZtrOldManagerClient& manager, int ID, const IplImage& image,
                const ZTR_IMAGE_INIT_DATA& expected) {
        return Accept(manager, Pin::Input, ID, image, expected);
    }

private:
    // One bit a pin: inputs in the low half, outputs in the high half.
    static unsigned BitOf(Pin pin, int ID);

    unsigned m_reported = 0;
};

class CImagePass {
public:
    // pins: the block (its scheduler and manager clients).
    template <class Block>
    CImagePass(Block& block, CFormatWatch& watch)
        : m_scheduler(block), m_manager(block), m_watch(watch) {}
    ~CImagePass();
    CImagePass(const CImagePass&) = delete;
    CImagePass& operator=(const CImagePass&) = delete;

    // Locks input ID and returns its image; NULL when the lock fails, the pin has no image, or the
    // image no longer has the `expected` format (NULL: any format). Call in input order.
    IplImage* Input(int ID, const ZTR_IMAGE_INIT_DATA* expected);
    IplImage* Input(int ID, const ZTR_IMAGE_INIT_DATA& expected) { return Input(ID, &expected); }
    // Locks output ID and returns its image (for an in-place output, input 0's own); NULL when the
    // lock fails, there is no image, or it no longer has the `expected` format.
    IplImage* Output(int ID, const ZTR_IMAGE_INIT_DATA* expected);
    IplImage* Output(int ID, const ZTR_IMAGE_INIT_DATA& expected) { return Output(ID, &expected); }

    // What Execute answers after a NULL above: E_FAIL when a lock failed (nothing was computed and
    // the engine stops the block), S_OK when only an image of another format was refused (its
    // frame is not processed, the patch goes on).
    HRESULT Result() const { return m_lockFailed ? E_FAIL : S_OK; }

private:
    IplImage* Take(void* datatype, CFormatWatch::Pin pin, int ID,
                   const ZTR_IMAGE_INIT_DATA* expected);

    CZtrOldSchedulerClient& m_scheduler;
    CZtrOldManagerClient& m_manager;
    CFormatWatch& m_watch;
    std::vector<int> m_lockedInputs;
    std::vector<int> m_lockedOutputs;
    bool m_lockFailed = false;
};

}  // namespace ztr::imaging
