#include "html_text.h"

namespace ztr::manual {

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Escape(title) +
           "</title>\n<style>\n"
           "body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; }\n"
           "table { border-collapse: collapse; margin: 0.5em 0; }\n"
           "th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; "
           "vertical-align: top; }\n"
           "pre { background: #f2f2f2; padding: 0.5em; overflow-x: auto; }\n"
           "section.block { border-top: 2px solid #888; margin-top: 1.5em; }\n"
           "</style>\n</head>\n<body>\n<h1>" +
           Escape(title) + "</h1>\n" + body + "</body>\n</html>\n";
}

}  // namespace ztr::manual
