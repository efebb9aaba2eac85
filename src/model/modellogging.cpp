/*
 * Defines both logging categories with info messages and above enabled.
 */
#include "modellogging.h"

Q_LOGGING_CATEGORY(lcStores, "orvane.stores", QtInfoMsg)
Q_LOGGING_CATEGORY(lcKeyring, "orvane.keyring", QtInfoMsg)
