// The class ids of the library's harmonic-engine blocks, in the order of its component table
// (PitchEst_Corr, between the first two, is the sound-analysis library's class and id).
#pragma once

#include "platform/guid.h"

// "MorvikAnSynWri" {397D4708-BE70-42E6-A6BE-610E8AC1C94D}
inline constexpr CLSID CLSID_MorvikAnSynWri = {
    0x397D4708, 0xBE70, 0x42E6, {0xA6, 0xBE, 0x61, 0x0E, 0x8A, 0xC1, 0xC9, 0x4D}};
// "MorvikPlay" {7B49BA02-74C8-45C9-966B-D6C07A983D79}
inline constexpr CLSID CLSID_MorvikPlay = {
    0x7B49BA02, 0x74C8, 0x45C9, {0x96, 0x6B, 0xD6, 0xC0, 0x7A, 0x98, 0x3D, 0x79}};
// "MorvikPlayContr" {47C0CCC3-39C1-4A1E-A7FE-F2222A042807}
inline constexpr CLSID CLSID_MorvikPlayContr = {
    0x47C0CCC3, 0x39C1, 0x4A1E, {0xA7, 0xFE, 0xF2, 0x22, 0x2A, 0x04, 0x28, 0x07}};
// "MorVikCues1" {072263FE-69EB-489F-A3F6-9E090AFC93EB}
inline constexpr CLSID CLSID_MorVikCues1 = {
    0x072263FE, 0x69EB, 0x489F, {0xA3, 0xF6, 0x9E, 0x09, 0x0A, 0xFC, 0x93, 0xEB}};
// "MORVIKFILEWRITE" {514ECA95-C226-4D0D-8763-1D27881ABEA2}
inline constexpr CLSID CLSID_MorvikFileWrite = {
    0x514ECA95, 0xC226, 0x4D0D, {0x87, 0x63, 0x1D, 0x27, 0x88, 0x1A, 0xBE, 0xA2}};
