#pragma once

#include "textclipboard.h"

// The desktop's clipboard (QClipboard). Needs a QGuiApplication.
class SystemClipboard : public TextClipboard
{
public:
    void putText(const QString &text) override;

    // The process-wide instance the views use.
    static SystemClipboard &instance();
};
