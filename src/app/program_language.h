#pragma once

namespace lw {

// The language of the program's texts and of Qt's own (dialogs, standard buttons).
enum class UiLanguage { German, English };

// Puts the program in `language`: German shows the program's texts as written, with Qt's
// German translation for Qt's own texts; English installs the program's English translation and
// leaves Qt's texts as Qt writes them. Both translations are embedded. A change posts
// LanguageChange to every window, whose texts follow when it is handled; setting the language
// in use changes nothing. Call with a QApplication running.
void setUiLanguage(UiLanguage language);

// The language set last; German until one is set.
UiLanguage uiLanguage();

}  // namespace lw
