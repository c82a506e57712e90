// The command line, the program's only configuration.
#ifndef HXM_OPTIONS_H
#define HXM_OPTIONS_H

struct Options {
	const char *programName;
	const char *dataPath;
	unsigned char blackAndWhite;
	unsigned char printOnly;
	const char *displayName;
	const char *normalFont;
	const char *boldFont;
	const char *smallFont;
	const char *foregroundColor;
	const char *backgroundColor;
	const char *redZoneColor;
	const char *amberZoneColor;
	const char *xboatColor;
	const char *borderColor;
	const char *iconColor;
	const char *hexColor;
};

extern Options options;

int parseCommandLine(int argc, char **argv);
void printUsage(void);

#endif
