#include "state/module.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// Where the module lies from the program's own folder: in the library
// folder once installed, beside it in the build tree. Only these two places
// are tried, never one that the environment could name.
static const char *const modulePlaces[] = { "/" HXM_MODULE_FROM_BINDIR "/hxm-plus.so", "/hxm-plus.so" };

static void *module;
static int moduleFailed;

// The program's own folder with `place` after it, in `path`; 0 when it
// does not fit.
static int modulePath(const char *place, char *path, size_t size)
{
	ssize_t length = readlink("/proc/self/exe", path, size - 1);
	if (length <= 0)
		strcpy(path, "./");
	else
		path[length] = '\0';
	char *slash = strrchr(path, '/');
	size_t folder = slash ? slash - path : 0;
	return snprintf(path + folder, size - folder, "%s", place) < (int)(size - folder);
}

static int loadModule(const char *programName)
{
	if (module || moduleFailed)
		return module != nullptr;
	char reason[PATH_MAX + 200] = "";   // the first place's, copied before the next try replaces it
	for (const char *place : modulePlaces) {
		char path[PATH_MAX];
		int fits = modulePath(place, path, sizeof path);
		if (fits && (module = dlopen(path, RTLD_NOW | RTLD_LOCAL)))
			return 1;
		const char *why = fits ? dlerror() : strerror(ENAMETOOLONG);
		if (!*reason && why)
			snprintf(reason, sizeof reason, "%s", why);
	}
	fprintf(stderr, "%s: cannot load hxm-plus.so, which draws the map at other scales than 1:1 and reads sectors: %s\n",
	        programName, reason);
	moduleFailed = 1;
	return 0;
}

void *moduleEntry(const char *name, const char *programName)
{
	return loadModule(programName) ? dlsym(module, name) : nullptr;
}
