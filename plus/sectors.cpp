// The module's reading of a sector for hxm, with hxm-sector's readers.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "plus/entries.h"
#include "sector/sectormap.h"
#include "sector/text.h"

extern "C" __attribute__((visibility("default"))) int readShownSector(SectorRequest *request)
{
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
	bool read = readSectorMap(data, request->path, request->metadataPath, request->programName, 0,
	                          subsectorCount, &sector, request->map);
	fclose(data);
	return read;
}
