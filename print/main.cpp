// hxm-print: the map hxm shows, as a PDF page, an SVG drawing or a PNG
// image, drawn with cairo from the same scene, without an X server.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "print/commandline.h"
#include "print/hexnumbers.h"
#include "print/output.h"
#include "print/outputfile.h"
#include "print/replay.h"
#include "scene/scene.h"
#include "subsector/subsector.h"

// What the output is: its file, format, page and resolution.
struct Target {
	std::string path;
	OutputSettings settings;
};

// The data file's name with .pdf, in the current directory.
static std::string defaultOutput(const std::string &dataPath)
{
	if (dataPath == "-")
		return "map.pdf";
	return std::filesystem::path(dataPath).stem().string() + ".pdf";
}

static bool parseDpi(const std::string &text, int *dpi)
{
	char *end;
	errno = 0;
	long value = strtol(text.c_str(), &end, 10);
	if (text.empty() || *end || errno || value < minimumDpi || value > maximumDpi)
		return false;
	*dpi = static_cast<int>(value);
	return true;
}

// Each setting that cannot be used is one line, before anything is read.
static bool chooseTarget(const PrintOptions &options, Target *target)
{
	const char *program = options.programName.c_str();
	target->path = options.output ? *options.output : defaultOutput(*options.dataPath);
	std::optional<OutputFormat> format = formatOf(target->path);
	if (!format) {
		fprintf(stderr, "%s: %s: unknown output format; the name must end in .pdf, .svg or .png\n", program,
		        target->path.c_str());
		return false;
	}
	target->settings.format = *format;
	std::string resolution = options.resolution.value_or("96");
	if (!parseDpi(resolution, &target->settings.dpi)) {
		fprintf(stderr, "%s: %s: not a resolution from %d to %d dpi\n", program, resolution.c_str(),
		        minimumDpi, maximumDpi);
		return false;
	}
	std::string page = options.page.value_or("a4");
	target->settings.page = pageNamed(page);
	if (!target->settings.page) {
		fprintf(stderr, "%s: %s: unknown page; use a4, letter or fit\n", program, page.c_str());
		return false;
	}
	return true;
}

// hxm's reading, with its messages: "-" is standard input, called "stdin".
static bool loadSubsector(const PrintOptions &options, Subsector *subsector)
{
	const char *program = options.programName.c_str();
	const std::string &path = *options.dataPath;
	bool standardInput = path == "-";
	const char *name = standardInput ? "stdin" : path.c_str();
	FILE *input = standardInput ? stdin : fopen(path.c_str(), "r");
	if (!input) {
		fprintf(stderr, "%s: Cannot open %s for input\n", program, path.empty() ? "\"\"" : name);
		return false;
	}
	bool read = readSubsector(input, program, name, subsector);
	if (fclose(input) != 0)
		read = false;
	if (!read)
		fprintf(stderr, "%s: Cannot read %s\n", program, name);
	return read;
}

// The title line without its line end, for the document's properties.
static std::string titleOf(const Subsector &subsector)
{
	size_t length = strcspn(subsector.title, "\r\n");
	return latin1ToUtf8(subsector.title, static_cast<int>(length));
}

static bool writeOutput(const PrintOptions &options, const Target &target, const MapDrawing &drawing)
{
	const char *program = options.programName.c_str();
	OutputFile file(options.programName, target.path);
	std::string reason;
	if (!file.stream())
		reason = strerror(file.openError());
	else if (writeMap(file.stream(), drawing, target.settings, &reason) && !file.commit())
		reason = strerror(errno);
	if (reason.empty())
		return true;
	fprintf(stderr, "%s: Cannot write %s: %s\n", program, target.path.c_str(), reason.c_str());
	return false;
}

static Subsector subsector;
static Scene scene;

int main(int argc, char **argv)
{
	PrintOptions options;
	if (!parsePrintCommandLine(argc, argv, &options)) {
		writeUsage(options.programName);
		return 1;
	}
	Target target;
	if (!chooseTarget(options, &target) || !loadSubsector(options, &subsector))
		return 1;
	PrintPalette palette = resolvePalette(options.colours, options.blackAndWhite, options.programName);
	DisplayToggles toggles = { !options.hideAllegiance, !options.hideTradeCodes, !options.hideUwp };
	buildMapScene(subsector, toggles, nullptr, 0, &scene);
	if (options.hexNumbers)
		addHexNumbers(subsector, &scene);
	MapFonts fonts;
	std::string error;
	if (!fonts.load(&error)) {
		fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.c_str());
		return 1;
	}
	return writeOutput(options, target, { scene, palette, fonts, titleOf(subsector) }) ? 0 : 1;
}
