// The component, typed-interface and common-task records this test program declares of its own,
// as a datatype library would: the program links the SDK with its export set and so registers,
// describes and creates these components itself.
#pragma once

#include "platform/guid.h"
#include "platform/types.h"

// {F04D781C-66D5-4CE9-9D92-6A542784DD08}: block "AlphaBlend" of company "QARN_Kelvora".
inline constexpr CLSID CLSID_TestAlphaBlend = {
    0xF04D781C, 0x66D5, 0x4CE9, {0x9D, 0x92, 0x6A, 0x54, 0x27, 0x84, 0xDD, 0x08}};
// {DAE0EADE-F578-40CA-937C-B42173765DF5}: datatype "Scalar" with a typed interface, a link colour
// and two common tasks.
inline constexpr CLSID CLSID_TestScalar = {
    0xDAE0EADE, 0xF578, 0x40CA, {0x93, 0x7C, 0xB4, 0x21, 0x73, 0x76, 0x5D, 0xF5}};
// {85E0CEB7-E493-49B6-965F-A64D9305266E}: datatype "Bang", nothing but its class keys.
inline constexpr CLSID CLSID_TestBang = {
    0x85E0CEB7, 0xE493, 0x49B6, {0x96, 0x5F, 0xA6, 0x4D, 0x93, 0x05, 0x26, 0x6E}};
// {CC757DFE-C375-4493-B08D-BEEE233546BD}: block "Broken", not registered, whose creator fails.
inline constexpr CLSID CLSID_TestBroken = {
    0xCC757DFE, 0xC375, 0x4493, {0xB0, 0x8D, 0xBE, 0xEE, 0x23, 0x35, 0x46, 0xBD}};
// {C74A2E24-C19B-4756-9237-89B64BC6C100}: the typed interface "IDTScalar".
inline constexpr IID IID_IDTScalarTest = {
    0xC74A2E24, 0xC19B, 0x4756, {0x92, 0x37, 0x89, 0xB6, 0x4B, 0xC6, 0xC1, 0x00}};
// {C3FAD41C-5EFF-41F1-8CE7-9F8E81D8573B}: an interface declared for the block (never written).
inline constexpr IID IID_NotForBlocks = {
    0xC3FAD41C, 0x5EFF, 0x41F1, {0x8C, 0xE7, 0x9F, 0x8E, 0x81, 0xD8, 0x57, 0x3B}};
// {06421A00-9C3F-4832-866C-E40EC53265C2}: the block the common tasks insert.
inline constexpr CLSID CLSID_TestDisplayBlock = {
    0x06421A00, 0x9C3F, 0x4832, {0x86, 0x6C, 0xE4, 0x0E, 0xC5, 0x32, 0x65, 0xC2}};

// The creator of "Broken" returns this.
inline constexpr HRESULT kBrokenCreatorResult = E_OUTOFMEMORY;

// Live objects made by the components' creator (a plain IUnknown object that also counts in
// g_cComponents).
LONG LiveTestComponents();
