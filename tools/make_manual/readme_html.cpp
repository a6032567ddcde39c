#include "readme_html.h"

#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include "html_text.h"

namespace ztr::manual {

namespace {

// The sections a user of the program does not need.
constexpr std::array<std::string_view, 3> kDeveloperSections = {"The two commands", "Layout",
                                                                "Benchmarks"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Inline marks: `code`, **strong**, *emphasis*; everything else escaped.
std::string Inline(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '`') {
            const size_t end = text.find('`', i + 1);
            if (end != std::string_view::npos) {
                out += "<code>" + Escape(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        } else if (c == '*') {
            const bool strong = i + 1 < text.size() && text[i + 1] == '*';
            const std::string_view mark = strong ? "**" : "*";
            const size_t end = text.find(mark, i + mark.size());
            if (end != std::string_view::npos && end > i + mark.size()) {
                const char* tag = strong ? "strong" : "em";
                out += std::string("<") + tag + ">" +
                       Inline(text.substr(i + mark.size(), end - i - mark.size())) + "</" + tag +
                       ">";
                i = end + mark.size();
                continue;
            }
        }
        out += Escape(text.substr(i, 1));
        ++i;
    }
    return out;
}

std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    if (StartsWith(row, "|"))
        row.remove_prefix(1);
    if (!row.empty() && row.back() == '|')
        row.remove_suffix(1);
    size_t start = 0;
    while (start <= row.size()) {
        size_t end = row.find('|', start);
        if (end == std::string_view::npos)
            end = row.size();
        std::string_view cell = row.substr(start, end - start);
        while (!cell.empty() && cell.front() == ' ')
            cell.remove_prefix(1);
        while (!cell.empty() && cell.back() == ' ')
            cell.remove_suffix(1);
        cells.emplace_back(cell);
        start = end + 1;
    }
    return cells;
}

class Converter {
public:
    void Line(const std::string& line) {
        if (StartsWith(line, "# ")) {
            Flush();
            return;  // the page's own title stands in for it
        }
        if (StartsWith(line, "## ")) {
            Flush();
            const std::string title = line.substr(3);
            m_skipping = false;
            for (std::string_view skipped : kDeveloperSections)
                m_skipping = m_skipping || title == skipped;
            if (!m_skipping)
                m_out += "<h2>" + Inline(title) + "</h2>\n";
            return;
        }
        if (m_skipping)
            return;
        if (line.empty()) {
            if (m_kind == Kind::Code)
                m_block.push_back(line);
            else
                Flush();
            return;
        }
        if (StartsWith(line, "    ") && (m_kind == Kind::None || m_kind == Kind::Code)) {
            Begin(Kind::Code);
            m_block.push_back(line.substr(4));
        } else if (StartsWith(line, "|")) {
            Begin(Kind::Table);
            m_block.push_back(line);
        } else if (StartsWith(line, "- ")) {
            Begin(Kind::List);
            m_block.push_back(line.substr(2));
        } else if (m_kind == Kind::List && StartsWith(line, "  ")) {
            // Appended, not put after a literal: GCC 12 at -O3 takes a literal put before a
            // temporary string for an overlapping copy (a false -Wrestrict).
            m_block.back() += ' ';
            m_block.back().append(line, 2);
        } else {
            if (m_kind != Kind::Paragraph)
                Begin(Kind::Paragraph);
            m_block.push_back(line);
        }
    }

    std::string Finish() {
        Flush();
        return m_out;
    }

private:
    enum class Kind { None, Paragraph, Code, Table, List };

    void Begin(Kind kind) {
        if (m_kind != kind)
            Flush();
        m_kind = kind;
    }

    void Flush() {
        switch (m_kind) {
            case Kind::None:
                break;
            case Kind::Paragraph: {
                std::string text;
                for (const std::string& line : m_block)
                    text += (text.empty() ? "" : " ") + line;
                m_out += "<p>" + Inline(text) + "</p>\n";
                break;
            }
            case Kind::Code: {
                while (!m_block.empty() && m_block.back().empty())
                    m_block.pop_back();
                m_out += "<pre>";
                for (const std::string& line : m_block)
                    m_out += Escape(line) + "\n";
                m_out += "</pre>\n";
                break;
            }
            case Kind::Table: {
                m_out += "<table>\n";
                for (size_t r = 0; r < m_block.size(); ++r) {
                    if (r == 1 && m_block[r].find("---") != std::string::npos)
                        continue;  // the rule under the heading row
                    const char* tag = r == 0 ? "th" : "td";
                    m_out += "<tr>";
                    for (const std::string& cell : Cells(m_block[r]))
                        m_out += std::string("<") + tag + ">" + Inline(cell) + "</" + tag + ">";
                    m_out += "</tr>\n";
                }
                m_out += "</table>\n";
                break;
            }
            case Kind::List: {
                m_out += "<ul>\n";
                for (const std::string& item : m_block)
                    m_out += "<li>" + Inline(item) + "</li>\n";
                m_out += "</ul>\n";
                break;
            }
        }
        m_block.clear();
        m_kind = Kind::None;
    }

    std::string m_out;
    std::vector<std::string> m_block;
    Kind m_kind = Kind::None;
    bool m_skipping = false;
};

}  // namespace

std::string ReadmeUserPartHtml(const std::string& markdown) {
    Converter converter;
    std::istringstream lines(markdown);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        converter.Line(line);
    }
    return converter.Finish();
}

}  // namespace ztr::manual
