/*
 * Keeps one process-wide decoder pointer, which is borrowed and never deleted here.
 */
#include "attachmentmedia.h"

namespace {
const AttachmentMedia *programMedia = nullptr;
}

void AttachmentMedia::install(const AttachmentMedia *media)
{
    programMedia = media;
}

const AttachmentMedia *AttachmentMedia::installed()
{
    return programMedia;
}
