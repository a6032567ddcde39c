// Skin files (.gsk): a text file whose first line names the skin's picture (a relative name is
// taken from the folder of the .gsk file) and whose second line gives the plot's client rectangle
// inside the picture as "left, top, right, bottom" in picture pixels. Further lines are ignored.
#pragma once

#include <memory>
#include <string>

#include "picture.h"
#include "platform/types.h"

// The picture, its size and the (normalised) client rectangle; NULL with the reason in *error
// ("Error loading skin:\n" and one line) when the skin cannot be used.
std::unique_ptr<CPicture> LoadSkin(const std::string& path, SIZE* pictureSize, RECT* client,
                                   std::string* error);
