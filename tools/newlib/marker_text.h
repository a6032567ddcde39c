// The template markers: plain texts in a generated file, in front of which values are inserted and
// which are deleted once every value is in.
#pragma once

#include <string>

namespace ztr::newlib {

// Puts value immediately before every occurrence of marker; the marker stays, so consecutive
// insertions at one marker appear in the order they were made.
void ReplaceMarker(std::string& text, const std::string& marker, const std::string& value);
// Removes every occurrence of marker.
void DeleteMarker(std::string& text, const std::string& marker);
// Removes every occurrence of a marker that sits on a line of its own, with its line end.
void DeleteLineMarker(std::string& text, const std::string& marker);
// ReplaceMarker then DeleteMarker.
void FillMarker(std::string& text, const std::string& marker, const std::string& value);

}  // namespace ztr::newlib
