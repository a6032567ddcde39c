// Text put into the manual's HTML pages.
#pragma once

#include <string>
#include <string_view>

namespace ztr::manual {

// The text with &, <, > and " written as entities.
std::string Escape(std::string_view text);

// A page: the title in the head and as its heading, the body as given.
std::string Page(const std::string& title, const std::string& body);

}  // namespace ztr::manual
