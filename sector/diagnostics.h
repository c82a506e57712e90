// Every message of hxm-sector about its input, gathered in one place: at
// most a few of each kind, then one count; the conversion counts at the end.
#ifndef HXM_SECTOR_DIAGNOSTICS_H
#define HXM_SECTOR_DIAGNOSTICS_H

#include <string>

enum { shownPerKind = 20 };

enum DiagnosticKind {
	overlongLine, zeroByteLine, noHexNumber, noUwp, noUwpAfterHex, noPbg, tooFewFields,
	badRoute, duplicateHex, nameChanged, diagnosticKinds
};

// What the conversion dropped or shortened over the whole input.
struct ConversionCounts {
	int remarksDropped;
	int basesDropped[256];   // by code
	int allegiancesCut;
	int gasGiantsUnknown;
	int routesTooLong;       // of the chosen subsector
};

extern const char *programName;
extern const char *sourceName;
extern ConversionCounts conversionCounts;

// A line that is skipped, and why.
void reportLine(DiagnosticKind kind, int line, const std::string &why);
// A line that is read, with what was changed on it.
void noteLine(DiagnosticKind kind, int line, const std::string &what);
// A message about the run, not about one line.
void warn(const std::string &what);
// The counts of what was not shown and of the conversion, once.
void reportTotals(void);
// Back to nothing reported, for a second input.
void resetDiagnostics(void);

#endif
