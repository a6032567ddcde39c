// Image objects for the display tests: the image class served in-process (so that the buffers a
// display makes for itself are real image objects), and frames of any format with their pixels
// set element by element.
#pragma once

#include <initializer_list>

#include "platform/ipl.h"
#include "zontara/datatypes/imaging.h"

namespace imageviewtest {

// Registers the image class object for the test program's life; call before making buffers.
void ServeImageObjects();

ZTR_IMAGE_INIT_DATA Format(int width, int height, int depth, int channels,
                           ZTR_IMAGE_COLOR_MODEL model);

// A frame object of the format; released by the holder.
class Frame {
public:
    explicit Frame(const ZTR_IMAGE_INIT_DATA& format);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    IDTImage* Object() const { return m_object; }
    IplImage* Ipl() const;
    // Every pixel set to the channel values (in memory channel order).
    void FillWith(std::initializer_list<double> channels);

private:
    IDTImage* m_object = nullptr;
};

}  // namespace imageviewtest
