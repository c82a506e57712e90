// The command line, the program's only configuration.
#ifndef HXM_OPTIONS_H
#define HXM_OPTIONS_H

#include "scene/scene.h"

struct Options {
	const char *programName;
	const char *dataPath;
	unsigned char blackAndWhite;
	unsigned char printOnly;
	const char *displayName;
	const char *normalFont;
	const char *boldFont;
	const char *smallFont;
	const char *colors[paletteSlots];   // by slot, as the colour options give them
	const char *subsectorChoice;   // -s: of a sector, the letter or name shown first
	const char *metadataPath;      // -m: a sector's metadata file
	const char *styleName;         // -S: how a sector is drawn
};

extern Options options;

int parseCommandLine(int argc, char **argv);
void printUsage(void);

#endif
