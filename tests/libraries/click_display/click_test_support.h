// What the click display tests share: images fed to the block's input, the block's window found
// among the application's windows, real mouse events sent to it, the integer or real matrix on
// the output, and the pictures left in the screenshot folder.
#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "generic_host.h"
#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace clicktest {

using gentest::Bytes;

Bytes ImageInit(int width, int height, int channels = 3, bool flipped = false,
                ZTR_IMAGE_COLOR_MODEL model = ZTR_IMAGE_BGR, int depth = IPL_DEPTH_8U);
// Input ID becomes a new image of the format; its IplImage.
IplImage* FeedImage(gentest::GenericScheduler& scheduler, const Bytes& init, int ID = 0);
// Every byte of every line set to value (a grey or a colour ramp is made by the caller).
void Fill(IplImage* image, int value);
void FillBgr(IplImage* image, int blue, int green, int red);

// The top-level window named objectName on screen (the one made last), NULL when there is none.
QWidget* FindWindow(const char* objectName);
// Resizes the window's client area and lets it follow.
void ResizeClient(QWidget* window, int width, int height);

// Mouse events as the window system delivers them to the widget (client coordinates; a point
// outside the widget arrives as the grabbing widget gets it).
void Press(QWidget* window, int x, int y);
void MoveTo(QWidget* window, int x, int y, bool buttonHeld);
void Release(QWidget* window, int x, int y);
void Drag(QWidget* window, int x0, int y0, int x1, int y1);

// The output matrix's elements, rows after rows (empty before the output exists).
std::vector<int> IntElements(IZontaraDatatype* matrix, int rows, int columns);
std::vector<double> RealElements(IZontaraDatatype* matrix, int rows, int columns);

QImage Grab(QWidget* window);
void SaveShot(const QImage& image, const std::string& name);

}  // namespace clicktest
