/*
 * Defines the logging category through which search messages can be filtered.
 */
#include "searchlogging.h"

Q_LOGGING_CATEGORY(lcSearch, "orvane.search")
