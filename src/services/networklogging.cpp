/*
 * Sets the category's default threshold, so info messages and above are enabled.
 */
#include "networklogging.h"

Q_LOGGING_CATEGORY(lcNetwork, "orvane.network", QtInfoMsg)
