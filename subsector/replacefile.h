// A file written under a temporary name beside the file it replaces and
// renamed over it once complete, so that a failure on the way leaves the
// earlier file as it was.
#ifndef HXM_REPLACEFILE_H
#define HXM_REPLACEFILE_H

#include <climits>
#include <cstddef>
#include <sys/types.h>

// Room for a temporary file's name, its terminator included.
enum { temporaryNameRoom = PATH_MAX + 1 };

// The mode that creating a file gives under the umask.
mode_t creationMode(void);

// Creates the temporary file for `target`: "TARGET.XXXXXX" in the target's
// folder, so that the rename stays in one file system, its stem cut so that
// the name stays within NAME_MAX; with `mode`. Writes the name to `name`
// (room for temporaryNameRoom). Returns the descriptor, or -1 with errno
// and no file left.
int createTemporaryFor(const char *target, mode_t mode, char *name);

// Writes all `length` bytes, in as few writes as the kernel allows; 0 with
// errno when a write fails.
int writeAll(int file, const void *data, size_t length);

#endif
