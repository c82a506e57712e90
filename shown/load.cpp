// A subsector file is read as always; only when most of its world lines lie
// off the grid is the module asked whether it holds a sector, and the
// reader's messages are said once that is known. A folder of subsector
// files is a sector; standard input is a subsector file.
#include "shown/load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "plus/entries.h"
#include "scene/hexnumbers.h"
#include "state/mapstate.h"
#include "state/module.h"
#include "state/options.h"
#include "subsector/visible.h"

namespace {
// What was said while the file was read as a subsector file.
struct HeldMessages {
	char *text;
	size_t size;
	FILE *stream;
};
}  // namespace

// Whether the file or folder holds a sector: 1 read, 0 failed (said), -1
// not a sector.
static int readSector(int folder)
{
	SectorEntry *entry = (SectorEntry *)moduleEntry(sectorEntry, options.programName);
	if (!entry)
		return 0;
	SectorRequest request = { options.dataPath, folder, options.metadataPath, options.programName, &sectorMap, 0 };
	int read = entry(&request);
	return request.notASector ? -1 : read;
}

// A letter A to P, or a subsector's name in any case; -1 when it is neither.
static int subsectorNamed(const char *choice)
{
	if (strlen(choice) == 1 && ((choice[0] | 0x20) >= 'a' && (choice[0] | 0x20) <= 'p'))
		return (choice[0] | 0x20) - 'a';
	for (int index = 0; index < sceneSubsectors; index++)
		if (sectorMap.names[index][0] && strcasecmp(sectorMap.names[index], choice) == 0)
			return index;
	return -1;
}

// The style named by -S.
static int chooseStyle(void)
{
	shownStyle = options.styleName ? styleNamed(options.styleName) : &styles[0];
	if (!shownStyle) {
		char *shown = visibleCopy(options.styleName), list[256];
		listStyles(" and ", list, sizeof list);
		fprintf(stderr, "%s: no style \"%s\"; the styles are %s\n", options.programName, shown, list);
		free(shown);
		return 0;
	}
	return 1;
}

static int chooseSubsector(void)
{
	const char *choice = options.subsectorChoice;
	int index = choice ? subsectorNamed(choice) : 0;
	if (index < 0) {
		char *shown = visibleCopy(choice);
		fprintf(stderr, "%s: no subsector \"%s\"; the subsectors are A to P, or their names\n",
		        options.programName, shown);
		free(shown);
		return 0;
	}
	showsSector = 1;
	shownSubsector = index;
	numberSector(&sectorMap, shownStyle->numbering);
	return 1;
}

// -s and -m choose within a sector; -S draws a sector.
static int sayNotASector(void)
{
	char *shown = visibleCopy(strcmp(options.dataPath, "-") == 0 ? "stdin" : options.dataPath);
	fprintf(stderr, "%s: %s is a subsector file; %s is for sector files\n", options.programName, shown,
	        options.subsectorChoice ? "-s" : options.metadataPath ? "-m" : "-S");
	free(shown);
	return 0;
}

static int isFolder(const char *path)
{
	struct stat status;
	return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

int loadShownMap(void)
{
	int wantsSector = options.subsectorChoice || options.metadataPath || options.styleName;
	if (!chooseStyle())
		return 0;
	if (strcmp(options.dataPath, "-") == 0)
		return loadSubsectorFile(options.programName, options.dataPath, &subsector) &&
		       (!wantsSector || sayNotASector());
	int sector = isFolder(options.dataPath) ? readSector(1) : -1;
	if (sector >= 0)
		return sector && chooseSubsector();
	HeldMessages held = { nullptr, 0, nullptr };
	held.stream = open_memstream(&held.text, &held.size);
	if (!held.stream)
		return loadSubsectorFile(options.programName, options.dataPath, &subsector);
	int foreign;
	int read = loadSubsectorFileTo(options.programName, options.dataPath, &subsector, held.stream, &foreign);
	fclose(held.stream);
	sector = read && (foreign || wantsSector) ? readSector(0) : -1;
	if (sector < 0)
		fwrite(held.text, 1, held.size, stderr);
	free(held.text);
	if (sector >= 0)
		return sector && chooseSubsector();
	return read && (!wantsSector || sayNotASector());
}
