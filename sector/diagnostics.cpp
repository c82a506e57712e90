/*
 * Writes messages about the input to `errors` and keeps a count for each kind. Messages about one
 * line pass through message(), which counts them all but prints only the first twenty of a kind.
 * reportNotShown() and skippedLines() read those counts, so they tell the whole only once reading
 * is over. warn() prints without counting or limit, and carries the closing reports. kindSummaries
 * is indexed by DiagnosticKind, so both must keep the same order.
 */
#include "sector/diagnostics.h"

#include "sector/text.h"

// At most this many messages of one kind are shown.
enum { shownPerKind = 20 };

// What the count at the end says of the messages that were not shown.
static const char *const kindSummaries[diagnosticKinds] = {
	"lines longer than the limit", "lines with a zero byte", "lines without a hex number",
	"lines without a UWP", "lines without a UWP after a hex number", "lines without a PBG",
	"lines with too few fields",
	"unreadable route lines", "worlds on a hex already taken", "names changed",
	"names changed to Latin-1",
};

void Diagnostics::message(DiagnosticKind kind, long long line, const std::string &text)
{
	// The count is raised before the test and goes on past the limit: the 23rd message of a kind
	// is not printed, but leaves 3 for reportNotShown().
	if (++kindCounts[kind] <= shownPerKind)
		fprintf(errors, "%s: %s:%lld: %s\n", programName, escapedControls(sourceName).c_str(), line,
		        escapedControls(text).c_str());
}

void Diagnostics::reportLine(DiagnosticKind kind, long long line, const std::string &why)
{
	message(kind, line, why + "; skipped");
}

void Diagnostics::noteLine(DiagnosticKind kind, long long line, const std::string &what)
{
	// skippedLines() tells read lines from skipped ones by kind, not by this call, so a new kind
	// noted here must be excluded there too.
	message(kind, line, what);
}

void Diagnostics::warn(const std::string &what) const
{
	fprintf(errors, "%s: %s\n", programName, escapedControls(what).c_str());
}

void Diagnostics::reportBasesDropped(const ConversionCounts &counts, const std::string &which) const
{
	std::string codes;
	// Counted under the code as the source wrote it, in upper case, not the base it stands for.
	// With bases "NS2", N and S make the pair, and both meanings of '2' are left over: "2 2".
	for (int code = 0; code < 256; code++)
		if (counts.basesDropped[code])
			codes += std::string(codes.empty() ? "" : ", ") + std::to_string(counts.basesDropped[code]) + " " +
			         char(code);
	if (!codes.empty())
		warn(which + ": base codes dropped (no icon, or a second base): " + codes);
}

void Diagnostics::reportNotShown() const
{
	for (int kind = 0; kind < diagnosticKinds; kind++)
		if (kindCounts[kind] > shownPerKind)
			warn(std::to_string(kindCounts[kind] - shownPerKind) + " more " + kindSummaries[kind] + " not shown");
}

std::string Diagnostics::skippedLines() const
{
	std::string counts;
	// Lines with a changed name are still read, so their two kinds are left out.
	for (int kind = 0; kind < diagnosticKinds; kind++)
		if (kindCounts[kind] && kind != nameChanged && kind != nameTransliterated)
			counts += (counts.empty() ? " (" : ", ") + std::to_string(kindCounts[kind]) + " " + kindSummaries[kind];
	// The opening bracket comes with the first kind, so an empty text must not get a closing one.
	return counts.empty() ? counts : counts + ")";
}

void Diagnostics::reportRoutesOutside(int count) const
{
	if (count)
		warn(std::to_string(count) + " routes left out: both ends lie in neighbouring sectors");
}

void Diagnostics::reportConversion(const ConversionCounts &counts, const std::string &which) const
{
	if (counts.remarksDropped)
		warn(which + ": " + std::to_string(counts.remarksDropped) +
		     " remarks dropped (not two-character trade codes, or beyond the fifth)");
	reportBasesDropped(counts, which);
	if (counts.allegiancesCut)
		warn(which + ": " + std::to_string(counts.allegiancesCut) + " allegiances cut to two characters");
	if (counts.gasGiantsUnknown)
		warn(which + ": " + std::to_string(counts.gasGiantsUnknown) + " unknown gas giant counts written as blanks");
	if (counts.uwpsWithoutDash)
		warn(which + ": " + std::to_string(counts.uwpsWithoutDash) +
		     " UWPs read in the old form without the dash (\"C978643 3\")");
	// takeRoutes() counts such a route in each subsector it touches, so counts summed over several
	// subsectors can exceed the number of routes.
	if (counts.routesTooLong)
		warn(which + ": " + std::to_string(counts.routesTooLong) +
		     " routes left out: they reach beyond the next subsector");
}
