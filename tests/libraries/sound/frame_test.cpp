// What the sound library's registration holds beyond the identities the library frame test pins:
// the ProgID that two generators share.
#include <gtest/gtest.h>

#include "generic_environment.h"

namespace {

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(gentest::MakeEnvironment());

// Both generators named "Generator" stay registered under their own class ids; the shared ProgID
// names the one registered last, the superseded block (component 33).
TEST(SoundLibrary, TheSharedGeneratorProgIdNamesTheLaterOne) {
    EXPECT_EQ(dttest::Text("CLSID\\{8D0463EE-A5BB-4AE4-9F87-26B8175BE6D8}\\ProgID"),
              "Kelvora.Sound.Generator.1");
    EXPECT_EQ(dttest::Text("CLSID\\{60840E19-3678-4F53-AFE3-66E3B5F18670}\\ProgID"),
              "Kelvora.Sound.Generator.1");
    EXPECT_EQ(dttest::Text("Kelvora.Sound.Generator.1\\CLSID"),
              "{60840E19-3678-4F53-AFE3-66E3B5F18670}");
}

}  // namespace
