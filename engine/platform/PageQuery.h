#pragma once
// A page has no command line: the query string of its address stands in for one.

#include <string>
#include <string_view>
#include <vector>

/// What a page's address asks for, as the executable's options.
struct PageQuery {
    std::vector<std::string> Args;    ///< "--seed", "3", "--autopilot": options without the program's name
    std::vector<std::string> Ignored; ///< "key=value" pairs that are no page option, decoded
    std::string Error; ///< what is wrong with the address, in words for the page; empty: nothing
};

/// "?seed=3&level=2&autopilot=1" -> "--seed", "3", "--level", "2", "--autopilot". Keys and values are
/// %-decoded ("+" is a space); a switch takes 1, true, yes or on (or no value) and 0, false, no or off; a
/// key given twice, a value option without its value and a bad escape are errors, and Args is then empty.
[[nodiscard]] PageQuery ParsePageQuery(std::string_view query);

/// An option error of the command line ("--levels: expected ...\nRun with --help ...") as the page says it:
/// the first line, the option named by its key ("levels: expected ...").
[[nodiscard]] std::string PageOptionError(std::string_view message);
