// Identifiers of the block contract: the interfaces blocks, datatypes and the host exchange, the
// two component categories every plug-in class is registered in, and the class id of "any
// datatype".
#pragma once

#include "platform/guid.h"

// {2553D7E0-3947-11D4-A28A-97AD26084D74}
inline constexpr IID IID_IZontaraBlock = {
    0x2553D7E0, 0x3947, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};
// {2553D7E1-3947-11D4-A28A-97AD26084D74}
inline constexpr IID IID_IZontaraDatatype = {
    0x2553D7E1, 0x3947, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};
// {2553D7E2-3947-11D4-A28A-97AD26084D74}
inline constexpr IID IID_IZontaraScheduler = {
    0x2553D7E2, 0x3947, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};
// {2553D7E4-3947-11D4-A28A-97AD26084D74}
inline constexpr IID IID_IZontaraManager = {
    0x2553D7E4, 0x3947, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};
// {BEB81637-001C-4967-A290-3D1B5C57CCFA}
inline constexpr IID IID_IZontaraBlockEx = {
    0xBEB81637, 0x001C, 0x4967, {0xA2, 0x90, 0x3D, 0x1B, 0x5C, 0x57, 0xCC, 0xFA}};
// {EB44E258-DECB-473C-A9C7-39C8DF727EC4}
inline constexpr IID IID_IZontaraSchedulerEx = {
    0xEB44E258, 0xDECB, 0x473C, {0xA9, 0xC7, 0x39, 0xC8, 0xDF, 0x72, 0x7E, 0xC4}};
// {26902205-9C9F-44F8-AAE0-2A2E5C1B1510}
inline constexpr IID IID_IZontaraManagerEx = {
    0x26902205, 0x9C9F, 0x44F8, {0xAA, 0xE0, 0x2A, 0x2E, 0x5C, 0x1B, 0x15, 0x10}};
// {40250F28-75CF-4C6F-84D9-56251B3C4619}
inline constexpr IID IID_IZontaraDatatypeDisp = {
    0x40250F28, 0x75CF, 0x4C6F, {0x84, 0xD9, 0x56, 0x25, 0x1B, 0x3C, 0x46, 0x19}};

// Every block class is registered as implementing this category.
// {B9CF8309-3948-11D4-A28A-97AD26084D74}
inline constexpr CATID CATID_ZontaraBlocks = {
    0xB9CF8309, 0x3948, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};
// Every datatype class is registered as implementing this category.
// {B9CF8310-3948-11D4-A28A-97AD26084D74}
inline constexpr CATID CATID_ZontaraDatatypes = {
    0xB9CF8310, 0x3948, 0x11D4, {0xA2, 0x8A, 0x97, 0xAD, 0x26, 0x08, 0x4D, 0x74}};

// A pin declared with this class is typeless: an input accepts any datatype, an output takes its
// class from an input (iAnyNdx / iInPlaceNdx). Such a pin names IID_IZontaraDatatype as its
// interface so that the block receives the interface every datatype has.
inline constexpr CLSID CLSID_ZtrAnyDatatype = CLSID_NULL;
