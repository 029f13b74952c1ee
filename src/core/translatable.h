#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lw {

// Marks a German text that the window shows in the user's language: the text stays as it is
// here, and a TextLookup gives it in the language in use. Texts composed of parts are marked as
// patterns with %1, %2, ... where the parts go (fillPattern), so that a translation may order
// them as its language needs.
#define LW_TR_NOOP(context, text) text

// Gives a marked text (its context and its German text, both as marked) in the language in
// use, as UTF-8.
using TextLookup = std::function<std::string(const char* context, const char* text)>;

// The lookup of the German texts: each text as marked.
std::string germanText(const char* context, const char* text);

// The lookup for the texts that are made where none is passed in (deep in the readers, on their
// workers). Set it once at the start, before any worker runs; germanText until then.
void setTextLookup(TextLookup lookup);
const TextLookup& textLookup();

// `pattern` with each %1 .. %9 replaced by the part of that number, in one pass: a part that
// holds "%1" is put in as it is. A % not followed by the number of a part stays.
std::string fillPattern(std::string_view pattern, std::initializer_list<std::string_view> parts);

}  // namespace lw
