// What the display and picture-file tests share: image inputs of any format fed to the host, the
// window a display block made (found among the application's windows), a grab of it, and
// screenshots kept in the build tree.
#pragma once

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <initializer_list>
#include <string>

#include "generic_host.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace displaytest {

ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels,
                           ZTR_IMAGE_COLOR_MODEL model);
gentest::Bytes InitBytes(const ZTR_IMAGE_INIT_DATA& format);
// Input ID becomes a new image of the format, every pixel set to `pixel` (memory channel order).
IplImage* FeedImage(gentest::GenericScheduler& scheduler, int ID, const ZTR_IMAGE_INIT_DATA& format,
                    std::initializer_list<double> pixel);
IplImage* Ipl(IZontaraDatatype* image);

// The visible top-level window of that object name (NULL without one), after pending events ran.
QWidget* FindWindow(const char* objectName);
// The window's client area as it paints it now.
QImage Grab(QWidget* window);
// Saves the picture as <screenshots>/<name>.png; the path.
std::string SaveScreenshot(const QImage& picture, const std::string& name);

}  // namespace displaytest
