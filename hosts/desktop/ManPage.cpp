// Writes the man page skyrend.6 from the program's option table, so it never disagrees with --help.
//   skyrend_manpage VERSION OUT
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/platform/RunOptions.h"

namespace {

// Roff treats a leading '.' or '\'' as a request and '\' and '-' specially.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    std::string safe;
    bool lineStart = true;
    for (char c : out) {
        if (lineStart && (c == '.' || c == '\'')) safe += "\\&";
        safe += c;
        lineStart = c == '\n';
    }
    return safe;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyrend_manpage VERSION OUT\n");
        return 1;
    }
    std::string page =
        ".TH SKYREND 6 \"\" \"Skyrend " + std::string(argv[1]) +
        "\" \"Games\"\n"
        ".SH NAME\nskyrend \\- vertical-scrolling aerial shooter\n"
        ".SH SYNOPSIS\n.B skyrend\n[\\fIoptions\\fR]\n"
        ".SH DESCRIPTION\n" +
        roff(sky::kRunOptionsSummary) +
        ".\n"
        "Drag the plane with the mouse (or a finger) while it fires on its own; Escape asks to quit.\n"
        ".SH OPTIONS\n";
    for (const sky::RunOption& o : sky::runOptionTable()) {
        page += ".TP\n.B " + roff(o.name);
        if (!o.alias.empty()) page += ", " + roff(o.alias);
        page += o.takesValue() ? " \\fI" + roff(o.value) + "\\fR\n" : "\n";
        // Further lines of a help text are examples: one line each.
        size_t start = 0;
        for (size_t nl; (nl = o.help.find('\n', start)) != std::string::npos; start = nl + 1)
            page += roff(o.help.substr(start, nl - start)) + "\n.br\n";
        page += roff(o.help.substr(start)) + "\n";
    }
    page +=
        ".SH FILES\n.TP\n.I /usr/share/games/skyrend\n"
        "The pictures, sounds and tables, unless \\fB\\-\\-resources\\fR names another folder.\n"
        ".SH EXIT STATUS\n" +
        roff(sky::kRunOptionsExitStatus) + "\n";
    std::ofstream out(argv[2]);
    out << page;
    if (!out.flush()) {
        std::fprintf(stderr, "skyrend_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
