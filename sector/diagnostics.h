// Every message of hxm-sector about its input, gathered in one place: at
// most a few of each kind, then one count; the conversion counts at the end.
#ifndef HXM_SECTOR_DIAGNOSTICS_H
#define HXM_SECTOR_DIAGNOSTICS_H

#include <cstdio>
#include <string>

constexpr char programName[] = "hxm-sector";

enum DiagnosticKind {
	overlongLine, zeroByteLine, noHexNumber, noUwp, noUwpAfterHex, noPbg, tooFewFields,
	badRoute, duplicateHex, nameChanged, nameTransliterated, diagnosticKinds
};

// What the conversion dropped or shortened of some subsectors.
struct ConversionCounts {
	int remarksDropped = 0;
	int basesDropped[256] = {};   // by code
	int allegiancesCut = 0;
	int gasGiantsUnknown = 0;
	int routesTooLong = 0;
	int uwpsWithoutDash = 0;      // the old form, "C978643 3"
};

// The messages of one run about one input, written to `errors`.
class Diagnostics {
public:
	explicit Diagnostics(FILE *out = stderr) : errors(out) {}
	// The input's name in the messages: its path, or "stdin".
	void setSource(const std::string &name) { sourceName = name; }
	const std::string &source() const { return sourceName; }
	// A line that is skipped, and why.
	void reportLine(DiagnosticKind kind, long long line, const std::string &why);
	// A line that is read, with what was changed on it.
	void noteLine(DiagnosticKind kind, long long line, const std::string &what);
	// A message about the run, not about one line.
	void warn(const std::string &what) const;
	// The counts of the messages that were not shown, once.
	void reportNotShown() const;
	// The lines skipped so far, by kind: " (3 lines without a PBG, ...)";
	// empty for none.
	std::string skippedLines() const;
	// What the conversion dropped of the subsectors written, `which` of them
	// ("subsector C", "subsectors A-P").
	void reportConversion(const ConversionCounts &counts, const std::string &which) const;
	// The routes of the metadata that no subsector holds: both ends outside.
	void reportRoutesOutside(int count) const;

private:
	void message(DiagnosticKind kind, long long line, const std::string &text);
	void reportBasesDropped(const ConversionCounts &counts, const std::string &which) const;

	FILE *errors;
	std::string sourceName = "-";
	long long kindCounts[diagnosticKinds] = {};
};

#endif
