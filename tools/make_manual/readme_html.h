// The user's part of the README as the manual's first page: the sections about building the
// program, its source layout and its benchmarks are left out; the rest is turned from Markdown
// (headings, paragraphs, lists, tables, indented code, `code`, *emphasis* and **strong** text)
// into HTML.
#pragma once

#include <string>

namespace ztr::manual {

std::string ReadmeUserPartHtml(const std::string& markdown);

}  // namespace ztr::manual
