#include "operation_table.h"

#include <gtest/gtest.h>

#include "image_fixture.h"

namespace optest {

OperationTable::OperationTable(const std::string& family) : m_family(family), m_oracle(family) {}

void OperationTable::Run(const std::function<IZontaraBlock*()>& make, int inputs,
                         const std::string& op, Depth depth, double value,
                         const std::function<void(imagingtest::BlockUnderTest&)>& configure,
                         int channels, bool planar) {
    const std::string name = std::to_string(m_count++);
    SCOPED_TRACE(m_family + " " + op + " on " + depth.label + " (case " + name + ")");
    imagingtest::BlockUnderTest host(make());
    const char* files[] = {"a_", "b_"};
    for (int i = 0; i < inputs; ++i) {
        ZTR_IMAGE_INIT_DATA format = imagingtest::Format(9, 5, depth.code, channels);
        format.bPixelOrder = planar ? FALSE : TRUE;
        IplImage* image = host.scheduler.SetInput(i, format);
        ASSERT_NE(image, nullptr);
        ztr::ipl::testing::FillPattern(*image, 3 * m_count + i);
        m_oracle.Save(files[i] + name, *image);
    }
    ZTR_BLOCK_INFO* info = nullptr;
    ASSERT_EQ(host.block->GetBlockInfo(&info), S_OK);
    if (info->pOutput[0].iInPlaceNdx == 0)
        host.scheduler.MakeInPlace(0, 0);
    configure(host);
    ASSERT_EQ(host.Ready(), S_OK);
    host.TakeMessages();
    ASSERT_EQ(host.Execute(), S_OK);
    EXPECT_TRUE(host.TakeErrors().empty());
    EXPECT_EQ(host.scheduler.Publications(0), 1);
    IplImage* out = host.scheduler.OutputImage(0);
    ASSERT_NE(out, nullptr);
    m_oracle.Save("out_" + name, *out);
    m_cases += name + " " + op + " " + depth.label + " " + std::to_string(value) + "\n";
}

void OperationTable::ExpectAgreement() {
    m_oracle.SaveText("cases.txt", m_cases);
    m_oracle.ExpectAgreement("operations_oracle.py", m_family);
}

}  // namespace optest
