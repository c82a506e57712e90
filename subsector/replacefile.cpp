/*
 * Opens a uniquely named file beside its target and writes bytes to it; closing and renaming are
 * left to the caller.
 */
#include "subsector/replacefile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

mode_t creationMode(void)
{
	// The mask can be read only by setting it, so the second call restores it; 022 gives 0644.
	mode_t mask = umask(0);
	umask(mask);
	return 0666 & ~mask;
}

int createTemporaryFor(const char *target, mode_t mode, char *name)
{
	static const char suffix[] = ".XXXXXX";
	const char *slash = strrchr(target, '/');
	size_t stem = slash ? slash + 1 - target : 0;
	size_t kept = strnlen(target + stem, NAME_MAX - (sizeof suffix - 1));
	if (stem + kept + sizeof suffix > temporaryNameRoom) {
		errno = ENAMETOOLONG;
		return -1;
	}
	memcpy(name, target, stem + kept);
	memcpy(name + stem + kept, suffix, sizeof suffix);
	int fd = mkstemp(name);
	if (fd < 0)
		return -1;
	// mkstemp creates the file as 0600, and fchmod sets the mode without applying the umask.
	if (fchmod(fd, mode) != 0) {
		int error = errno;
		close(fd);
		unlink(name);
		errno = error;
		return -1;
	}
	return fd;
}

int writeAll(int file, const void *data, size_t length)
{
	const char *next = (const char *)data;
	while (length > 0) {
		ssize_t n = write(file, next, length);
		if (n < 0)
			return 0;
		next += n;
		length -= n;
	}
	return 1;
}
