// The class ids of the library's components, in the order of its component table.
#pragma once

#include "platform/guid.h"

// "DVCamInput" {19170112-C09A-4B7C-B9C2-5153BC935BD4}
inline constexpr CLSID CLSID_DVCamInput = {
    0x19170112, 0xC09A, 0x4B7C, {0xB9, 0xC2, 0x51, 0x53, 0xBC, 0x93, 0x5B, 0xD4}};
// "FrameGrabber" {131362CC-7F09-446D-BA7E-C395D22BAED7}
inline constexpr CLSID CLSID_FrameGrabber = {
    0x131362CC, 0x7F09, 0x446D, {0xBA, 0x7E, 0xC3, 0x95, 0xD2, 0x2B, 0xAE, 0xD7}};
// "FrameGrabberV4W" {389733A1-60B4-11D4-A28A-CF461A886A4A}
inline constexpr CLSID CLSID_FrameGrabberV4W = {
    0x389733A1, 0x60B4, 0x11D4, {0xA2, 0x8A, 0xCF, 0x46, 0x1A, 0x88, 0x6A, 0x4A}};
