// A table of cases of one operation family checked by the oracle (operations_oracle.py): each case
// runs a fresh block once on pattern-filled inputs of a depth and keeps its inputs and output.
#pragma once

#include <functional>
#include <string>

#include "image_host.h"
#include "image_oracle.h"

namespace optest {

struct Depth {
    int code;
    const char* label;
};

inline constexpr Depth k1u{IPL_DEPTH_1U, "1u"};
inline constexpr Depth k8u{IPL_DEPTH_8U, "8u"};
inline constexpr Depth k8s{IPL_DEPTH_8S, "8s"};
inline constexpr Depth k16u{IPL_DEPTH_16U, "16u"};
inline constexpr Depth k16s{IPL_DEPTH_16S, "16s"};
inline constexpr Depth k32s{IPL_DEPTH_32S, "32s"};
inline constexpr Depth k32f{IPL_DEPTH_32F, "32f"};

inline constexpr Depth kIntegerDepths[] = {k8u, k8s, k16u, k16s, k32s};
inline constexpr Depth kAllDepths[] = {k8u, k8s, k16u, k16s, k32s, k32f};

class OperationTable {
public:
    // family: the oracle's name for the operations (its first argument).
    explicit OperationTable(const std::string& family);

    // One case: `make` gives a new block, `inputs` (1 or 2) images of the depth and channels feed
    // it (planar: one plane a channel), `configure` sets its parameters; the block must initialise,
    // run without a message and publish its output. `value` is written to the case line for the
    // oracle.
    void Run(const std::function<IZontaraBlock*()>& make, int inputs, const std::string& op,
             Depth depth, double value,
             const std::function<void(imagingtest::BlockUnderTest&)>& configure, int channels = 3,
             bool planar = false);
    // Hands the cases to the oracle.
    void ExpectAgreement();

private:
    std::string m_family;
    imagingtest::OracleCase m_oracle;
    std::string m_cases;
    int m_count = 0;
};

}  // namespace optest
