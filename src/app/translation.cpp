/*
 * Loads the translation from the program's resources; the application owns the translator, which
 * must live as long as it is installed.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace Translation {

void install(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("orvane"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace Translation
