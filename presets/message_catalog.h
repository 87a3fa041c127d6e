#pragma once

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

} // namespace morvane
