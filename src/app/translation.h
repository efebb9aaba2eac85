#pragma once

class QCoreApplication;

// The program's texts in the system's language, from the translations built into the program.
namespace Translation {

// Installs the translation for QLocale() on app; without one (English, or a language not yet
// translated) the texts stay as written, silently.
void install(QCoreApplication &app);

} // namespace Translation
