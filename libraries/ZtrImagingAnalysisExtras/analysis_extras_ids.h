// The class ids of the library's components, in the order of its component table.
#pragma once

#include "platform/guid.h"

// 0 "CentroidsCalc" {FAB134C8-BF6B-4AD7-9ADA-7E948D4C093A}
inline constexpr CLSID CLSID_AnalysisExtrasCentroidsCalc = {
    0xFAB134C8, 0xBF6B, 0x4AD7, {0x9A, 0xDA, 0x7E, 0x94, 0x8D, 0x4C, 0x09, 0x3A}};
// 1 "ChromaKeyDetector" {A1402BBC-9939-4DDC-8999-7483008AE297}
inline constexpr CLSID CLSID_AnalysisExtrasChromaKeyDetector = {
    0xA1402BBC, 0x9939, 0x4DDC, {0x89, 0x99, 0x74, 0x83, 0x00, 0x8A, 0xE2, 0x97}};
// 2 "DrawPoint" {AB619493-3D04-48AA-8D62-2A318A3A5E1A}
inline constexpr CLSID CLSID_AnalysisExtrasDrawPoint = {
    0xAB619493, 0x3D04, 0x48AA, {0x8D, 0x62, 0x2A, 0x31, 0x8A, 0x3A, 0x5E, 0x1A}};
// 3 "ExtractColorDistribution" {A51649D6-AA95-49D4-9B37-1872BC308E5B}
inline constexpr CLSID CLSID_AnalysisExtrasExtractColorDistribution = {
    0xA51649D6, 0xAA95, 0x49D4, {0x9B, 0x37, 0x18, 0x72, 0xBC, 0x30, 0x8E, 0x5B}};
// 4 "PatternMatching" {549F0CC8-34FD-4B8F-93F0-68CE01969E55}
inline constexpr CLSID CLSID_AnalysisExtrasPatternMatching = {
    0x549F0CC8, 0x34FD, 0x4B8F, {0x93, 0xF0, 0x68, 0xCE, 0x01, 0x96, 0x9E, 0x55}};
