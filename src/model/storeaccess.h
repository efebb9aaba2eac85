#pragma once

// Whether a store may write. A read-only store starts from exactly what a read-write one would
// read, but writes nothing anywhere: no preference, no keyring entry, no file or folder, and an
// unreadable file is reported instead of moved aside. Its operations change the memory only.
enum class StoreAccess { readWrite, readOnly };
