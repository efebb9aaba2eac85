#pragma once

#include <QLoggingCategory>

// "orvane.stores": the conversations file and the provider preferences (failed saves, files
// moved aside). "orvane.keyring": Secret Service jobs that failed. Warnings are on by default,
// debug lines only with QT_LOGGING_RULES="orvane.*=true". Never a key or a message's text.
Q_DECLARE_LOGGING_CATEGORY(lcStores)
Q_DECLARE_LOGGING_CATEGORY(lcKeyring)
