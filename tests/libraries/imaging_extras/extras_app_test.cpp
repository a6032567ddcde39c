// The library's start-up check of the image layer's version, and the credits of its about box.
#include <gtest/gtest.h>

#include "extras_about.h"
#include "extras_app.h"
#include "extras_freeimage.h"

namespace {

TEST(ImagingExtrasApp, ImageLayerVersionCheck) {
    struct Case {
        int major, minor;
        bool supported;
    };
    for (const Case& c : {Case{2, 5, true}, Case{3, 0, true}, Case{3, 9, true}, Case{2, 4, false},
                          Case{1, 9, false}}) {
        IPLLibVersion version{};
        version.major = c.major;
        version.minor = c.minor;
        EXPECT_EQ(ztr::extras::IplVersionSupported(version), c.supported)
            << c.major << "." << c.minor;
    }
    EXPECT_EQ(ztr::extras::IplVersionRefusal(), "IPL version 2.5 is required to load this dll!");
}

TEST(ImagingExtrasApp, AboutTextNamesThePictureLibrary) {
    ztr::extras::StartPictureLibrary();
    const std::string text = ztr::extras::ExtrasAboutText();
    const std::string notice = ztr::extras::PictureLibraryNotice();
    ztr::extras::StopPictureLibrary();
    EXPECT_NE(notice.find(" Ver. 3."), std::string::npos) << notice;
    EXPECT_EQ(text.rfind(
                  "\r\nBased on the Intel IPL - Image Processing Library\r\n" + notice + "\r\n", 0),
              0u);
    EXPECT_NE(text.find("\r\n\r\nDevelopers:\r\n\t"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

}  // namespace
