// The class identifiers of the graph library's blocks (stored in patches and the registry: they
// never change).
#pragma once

#include "platform/guid.h"

// "XvsY" of Vasterin, two vectors {1B5185E1-69EB-4252-ABBB-FA1F4272286E}
inline constexpr CLSID CLSID_MtrXvsYGraph = {
    0x1B5185E1, 0x69EB, 0x4252, {0xAB, 0xBB, 0xFA, 0x1F, 0x42, 0x72, 0x28, 0x6E}};
// "XvsTime" {5D14649C-21A7-4C24-AC0E-82EB763E47B8}
inline constexpr CLSID CLSID_XvsTimeGraph = {
    0x5D14649C, 0x21A7, 0x4C24, {0xAC, 0x0E, 0x82, 0xEB, 0x76, 0x3E, 0x47, 0xB8}};
// "XvsY" of Kelvora, two scalars {C402F88F-5EC2-4DED-A846-22AF4D489952}
inline constexpr CLSID CLSID_XvsYGraph = {
    0xC402F88F, 0x5EC2, 0x4DED, {0xA8, 0x46, 0x22, 0xAF, 0x4D, 0x48, 0x99, 0x52}};
