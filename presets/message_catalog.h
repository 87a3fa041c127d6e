#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The program's messages in the languages it speaks. Messages are made in English where the
// failure is met, as the command line prints them; a front end that speaks Chinese turns each
// into Chinese at the moment it shows it, sentence by sentence, through one catalog: a message
// whose sentence the catalog holds comes out in Chinese, the paths, names and numbers in it as
// they were, and the sentences inside it (a reason within a failure) turned in their turn; a
// sentence the catalog lacks stays as it was made. The system's own texts (already in the
// user's language on Windows) pass through untouched.
namespace morvane {

enum class Language { English, Chinese };

// `message` in `language`.
std::string Translated(std::string_view message, Language language);

// The catalog's sentence `english` (with "{}" where each of `values` goes, in order) in
// `language`, the values put in its holes, each turned too where it is a sentence of the
// catalog. For a sentence whose holes may hold its own words (a path with " (" in it), where
// matching the whole text could split it in the wrong place.
std::string Formatted(std::string_view english, std::initializer_list<std::string_view> values,
                      Language language);

// What ends a sentence put together from parts, each translated: "." or "。". (A catalog entry
// for "." alone would also turn a path that is "." inside a message.)
std::string_view FullStop(Language language);

// The language of the messages for a user whose locale is `locale` ("zh_CN.UTF-8", "zh-CN",
// "zh-Hans", "en_US"...): Chinese for Simplified Chinese (mainland China, Singapore, or "zh"
// alone), English for every other, Traditional Chinese among them, as the catalog holds
// Simplified Chinese only.
Language LanguageOfLocale(std::string_view locale);

} // namespace morvane
