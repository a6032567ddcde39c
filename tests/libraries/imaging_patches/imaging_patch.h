// What the imaging patch tests share: the imaging libraries and datatypes registered for the test
// program, a patch put together as the editor does (blocks from the catalog on a patch view, data
// links), run by the engine until a block has written its output a number of times, the images
// the blocks left on their outputs, and the exchange with the numpy/OpenCV oracle of this folder.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine_fakes.h"
#include "example_builder.h"
#include "image_fixture.h"
#include "platform/guid.h"
#include "zontara/app/editor/patch_view.h"
#include "zontara/core/manager.h"

namespace imagingpatch {

using ztr::ipl::testing::Facts;
using ztr::ipl::testing::Image;

// A picture file (PNG) of the image's pixels, upright: one channel grey, three channels blue,
// green, red.
void SavePicture(const std::string& path, const IplImage& image);

class ImagingPatchTest : public ::testing::Test {
protected:
    ImagingPatchTest();
    ~ImagingPatchTest() override;

    // The catalog's block of the class with the parameters set in order, placed right of the
    // block placed before it; nullptr once anything has failed (see Built).
    CBlockView* Block(REFCLSID clsid, const std::string& label,
                      std::initializer_list<ztr::examples::Setting> settings = {});
    void Link(CBlockView* pSource, int nOutput, CBlockView* pDestination, int nInput);
    // A small filled frame 50 times a second: the clock of the blocks that read a file on every
    // datum of their sync input.
    CBlockView* Clock();
    // PictureReadSync of the file in this test's folder on every datum of `clock`, turned
    // bottom-up by Convert when asked (the file's top-down rows otherwise).
    CBlockView* PictureReader(CBlockView* clock, const std::string& file, bool bottomUp);
    // Every block and link was made; the first failure otherwise.
    ::testing::AssertionResult Built() const;

    // Locks and starts the patch, waits until output 0 of `pBlock` has been written `nTimes`
    // times, and stops it (the patch stays locked, the outputs as the last pass left them). False
    // when the patch does not lock or start or the output is never written so often.
    ::testing::AssertionResult RunUntilWritten(CBlockView* pBlock, int nTimes);
    // A copy of the image on output nOutput of the block (an empty pointer when there is none).
    Image OutputImage(CBlockView* pBlock, int nOutput = 0);
    // Releases and unlocks a locked patch (the destructor does it too).
    void Unlock();

    // A path in this test's own folder; the oracle's case folder.
    std::string Path(const std::string& file) const { return m_folder + "/" + file; }
    // Saves the image as <name>.npy (memory rows as they lie, shape (height, width, channels))
    // and adds its origin and order to the facts as <name>_bottom_up, <name>_planar.
    void SaveForOracle(const std::string& name, const IplImage& image, Facts* pFacts) const;
    // Writes the facts (facts.json) and runs the oracle's case `function` on the folder: the
    // oracle's exit code 0 when it agrees; its report otherwise.
    ::testing::AssertionResult OracleAgrees(const std::string& function, const Facts& facts) const;

    // The messages of the run so far.
    std::string Log() const { return sink.Text(); }

    enginefakes::MessageLog sink{true};
    enginefakes::RecordingHost host;
    CManager manager;
    // Made once the manager runs.
    std::unique_ptr<CPatchView> view;

private:
    std::unique_ptr<ztr::examples::ExampleBuilder> m_builder;
    std::string m_folder;
    int m_nBlocks = 0;
    bool m_bLocked = false;
};

}  // namespace imagingpatch
