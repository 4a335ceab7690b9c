// The texts the window adds around the checks' own (the caption, the button
// and list captions, the result lines and the error texts, which stay as
// they are): the About box, the record limit's question and dialog. Kept
// here together, UTF-8, so that they can be put into other languages in one
// place.
#ifndef VELKARO_UI_WINDOW_TEXTS_H_
#define VELKARO_UI_WINDOW_TEXTS_H_

#include <string>
#include <string_view>

#include "ui/catalog.h"

namespace velkaro {

// "About Velkaro": the program, its version and what it does.
std::string AboutText(const Catalog& texts);

// An error of too many records says in the window what the window offers,
// not the command line's option: the error's text without the hint that
// names --max-records. False, and `text` as it was, for any other error.
bool DropRecordLimitHint(std::string& text);
// Below such an error: the question, and the button that says yes.
std::string RecordLimitQuestion(const Catalog& texts, int records);
inline constexpr std::string_view kCheckAgain = TrMark("Check again");

// The record limit's dialog: its title and what it asks.
inline constexpr std::string_view kRecordLimitTitle = TrMark("Record limit");
std::string RecordLimitPrompt(const Catalog& texts, std::string_view folder);

// Save's question before it replaces the file `path`, which exists.
std::string ReplaceQuestion(const Catalog& texts, std::string_view path);

// A count as a person reads it: "1,000,000".
std::string GroupedNumber(long long n);

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_TEXTS_H_
