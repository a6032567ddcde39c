// Class ids of the catalog tests' block library, shared with the tests.
#pragma once

#include "platform/guid.h"

// {6F1C2A10-5B3E-4D7A-9C21-0A1B2C3D4E01}: listed in two libraries ("Imaging.Filters;Math").
inline constexpr CLSID CLSID_CatalogTwoHomes = {
    0x6F1C2A10, 0x5B3E, 0x4D7A, {0x9C, 0x21, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x01}};
// {6F1C2A10-5B3E-4D7A-9C21-0A1B2C3D4E02}: at most one instance per patch ("Tools;").
inline constexpr CLSID CLSID_CatalogSingle = {
    0x6F1C2A10, 0x5B3E, 0x4D7A, {0x9C, 0x21, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x02}};
// {6F1C2A10-5B3E-4D7A-9C21-0A1B2C3D4E03}: two icons, in the root ("").
inline constexpr CLSID CLSID_CatalogIconic = {
    0x6F1C2A10, 0x5B3E, 0x4D7A, {0x9C, 0x21, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x03}};

// Resource ids of the iconic block's icons; the second carries bits above the low 16 that the
// catalog must ignore.
inline constexpr unsigned kIconicFirstIcon = 101;
inline constexpr unsigned kIconicSecondIcon = 0x00070066;  // resource 102
