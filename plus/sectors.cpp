// The module's reading of a sector for hxm, with hxm-sector's readers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>

#include "plus/entries.h"
#include "cairo/colours.h"
#include "sector/folder.h"
#include "sector/sectormap.h"
#include "sector/text.h"

// Whether the folder holds a file named as a subsector's.
static bool holdsSubsectorFiles(const char *path)
{
	DIR *folder = opendir(path);
	bool holds = false;
	for (dirent *entry; folder && !holds && (entry = readdir(folder));)
		holds = subsectorOfFileName(entry->d_name) >= 0;
	if (folder)
		closedir(folder);
	return holds;
}

// A folder of subsector files is a sector as well; any other folder is
// none, and hxm says it cannot read it, as of any folder.
static int readFolder(SectorRequest *request)
{
	if (!holdsSubsectorFiles(request->path)) {
		request->notASector = 1;
		return 0;
	}
	if (request->metadataPath) {
		fprintf(stderr, "%s: -m is for sector files; %s is a folder of subsector files\n", request->programName,
		        escapedControls(request->path).c_str());
		return 0;
	}
	std::string name;
	return readSubsectorFolder(request->path, request->programName, stderr, request->map, &name);
}

extern "C" __attribute__((visibility("default"))) int readShownSector(SectorRequest *request)
{
	if (request->folder)
		return readFolder(request);
	FILE *data = fopen(request->path, "r");
	if (!data) {
		fprintf(stderr, "%s: %s: %s\n", request->programName, escapedControls(request->path).c_str(),
		        strerror(errno));
		return 0;
	}
	if (!isSectorFile(data) || fseek(data, 0, SEEK_SET) != 0) {
		request->notASector = 1;
		fclose(data);
		return 0;
	}
	Sector sector;
	// The metadata's colours as hxm-print reads them.
	bool read = readSectorMap(data, request->path, request->metadataPath, request->programName, 0,
	                          subsectorCount, &sector, request->map,
	                          [](const std::string &name) { return parseColour(name); });
	fclose(data);
	return read;
}
