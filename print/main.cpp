// hxm-print: the map hxm shows, as a PDF page, an SVG drawing or a PNG
// image, drawn with cairo from the same scene, without an X server.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "print/commandline.h"
#include "print/furniture.h"
#include "print/listing.h"
#include "print/output.h"
#include "print/outputfile.h"
#include "cairo/replay.h"
#include "print/sectorinput.h"
#include "scene/detail.h"
#include "scene/hexnumbers.h"
#include "scene/pens.h"
#include "scene/scene.h"
#include "sector/folder.h"
#include "sector/text.h"
#include "subsector/subsector.h"

namespace {
// What the output is: its file, format, page and resolution.
struct Target {
	std::string path;
	OutputSettings settings;
};
}  // namespace

// The data file's name with .pdf, in the current directory; a folder's
// own name.
static std::string defaultOutput(const std::string &dataPath)
{
	std::error_code error;
	std::string name = dataPath == "-"                                ? ""
	                   : std::filesystem::is_directory(dataPath, error) ? folderName(dataPath)
	                                                                    : std::filesystem::path(dataPath).stem().string();
	return (name.empty() ? "map" : name) + ".pdf";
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

static int subsectorIndex(const std::string &letter)
{
	if (letter.size() != 1)
		return -1;
	return subsectorOfLetter(toupper(static_cast<unsigned char>(letter[0])));
}

// What of a sector is drawn: -s, -q and -a exclude each other, and an
// atlas is a PDF.
static bool checkChoice(const PrintOptions &options, OutputFormat format)
{
	std::string problem;
	if (int(options.subsector.has_value()) + int(options.quadrant.has_value()) + int(options.atlas) > 1)
		problem = "-s, -q and -a each choose what is drawn; give one of them";
	else if (options.atlas && format != OutputFormat::pdf)
		problem = "an atlas (-a) is a PDF; the output must end in .pdf";
	else if (options.subsector && subsectorIndex(*options.subsector) < 0)
		problem = "no subsector \"" + escapedControls(*options.subsector) + "\"; the subsectors are A to P";
	else if (options.quadrant && !quadrantNamed(*options.quadrant))
		problem = "no quadrant \"" + escapedControls(*options.quadrant) +
		          "\"; the quadrants are alpha, beta, gamma and delta";
	if (!problem.empty())
		fprintf(stderr, "%s: %s\n", options.programName.c_str(), problem.c_str());
	return problem.empty();
}

// A style and a numbering by their names.
static bool checkStyle(const PrintOptions &options)
{
	std::string problem;
	if (options.style && !styleNamed(options.style->c_str()))
		problem = "no style \"" + escapedControls(*options.style) + "\"; the styles are " + styleList(" and ");
	else if (options.numbering && !numberingNamed(options.numbering->c_str()))
		problem = "no numbering \"" + escapedControls(*options.numbering) + "\"; use " + numberingList();
	if (!problem.empty())
		fprintf(stderr, "%s: %s\n", options.programName.c_str(), problem.c_str());
	return problem.empty();
}

// Each setting that cannot be used is one line, before anything is read.
static bool chooseTarget(const PrintOptions &options, Target *target)
{
	const char *program = options.programName.c_str();
	target->path = options.output ? *options.output : defaultOutput(*options.dataPath);
	std::optional<OutputFormat> format = formatOf(target->path);
	if (!format) {
		fprintf(stderr, "%s: %s: unknown output format; the name must end in .pdf, .svg or .png\n", program,
		        escapedControls(target->path).c_str());
		return false;
	}
	target->settings.format = *format;
	std::string resolution = options.resolution.value_or("96");
	if (!parseDpi(resolution, &target->settings.dpi)) {
		fprintf(stderr, "%s: %s: not a resolution from %d to %d dpi\n", program, escapedControls(resolution).c_str(),
		        minimumDpi, maximumDpi);
		return false;
	}
	std::string page = options.page.value_or("a4");
	std::optional<PageSize> size = pageNamed(page, options.landscape);
	if (!size) {
		fprintf(stderr, "%s: %s: unknown page; use a5 to a0, letter, legal, tabloid, WxHmm or fit\n", program,
		        escapedControls(page).c_str());
		return false;
	}
	target->settings.page = *size;
	return checkStyle(options) && checkChoice(options, *format);
}

// The title line without its line end, for the document's properties.
static std::string titleOf(const Subsector &subsector)
{
	size_t length = strcspn(subsector.title, "\r\n");
	return latin1ToUtf8(subsector.title, static_cast<int>(length));
}

// The output written by `write` (into the stream, with the reason when it
// fails) under a temporary name that becomes the target's when complete;
// a failure is said with its reason.
template <typename Write>
static bool writeTarget(const PrintOptions &options, const Target &target, Write write)
{
	OutputFile file(options.programName, target.path);
	std::string reason;
	if (!file.stream())
		reason = strerror(file.openError());
	else if (write(file.stream(), &reason) && !file.commit())
		reason = strerror(errno);
	if (reason.empty())
		return true;
	fprintf(stderr, "%s: Cannot write %s: %s\n", options.programName.c_str(), escapedControls(target.path).c_str(),
	        reason.c_str());
	return false;
}

static bool writeOutput(const PrintOptions &options, const Target &target, const MapDrawing &drawing)
{
	return writeTarget(options, target, [&](FILE *out, std::string *reason) {
		return writeMap(out, drawing, target.settings, reason);
	});
}

// Everything of a run: the data file, what was read and the scene of the
// page drawn.
static DataInput input;
static Subsector subsector;
static Sector sector;   // of a sector file
static SectorMap sectorMap;
static Scene scene;

namespace {
struct Drawing {
	const PrintOptions &options;
	const Target &target;
	PrintPalette palette;
	DisplayToggles toggles;
	MapLook look;
	HexNumbering numbering;
	bool everyHexNumbered;
	MapFonts fonts;
};
}  // namespace

// The data file in messages: "stdin" for standard input, "" quoted.
static std::string dataName(const PrintOptions &options)
{
	const std::string &path = *options.dataPath;
	return path == "-" ? "stdin" : path.empty() ? "\"\"" : escapedControls(path);
}

static bool sayUnreadable(const PrintOptions &options)
{
	fprintf(stderr, "%s: Cannot read %s: %s\n", options.programName.c_str(), dataName(options).c_str(),
	        strerror(errno));
	return false;
}

// Only a sector has subsectors, quadrants, an atlas and a name; only a
// sector file has metadata.
static bool sayNotASector(const PrintOptions &options)
{
	const char *option = options.subsector ? "-s"
	                     : options.quadrant ? "-q"
	                     : options.atlas    ? "-a"
	                     : options.metadata ? "-m"
	                                        : "-t";
	fprintf(stderr, "%s: %s is a subsector file; %s is for sector files\n", options.programName.c_str(),
	        dataName(options).c_str(), option);
	return false;
}

static bool wantsSector(const PrintOptions &options)
{
	return options.subsector || options.quadrant || options.atlas || options.metadata || options.sectorName;
}

static bool sayMetadataOfFolder(const PrintOptions &options)
{
	fprintf(stderr, "%s: %s is a folder of subsector files; -m is for sector files\n", options.programName.c_str(),
	        dataName(options).c_str());
	return false;
}

// Whether the hex at sector column `column` and row `row` lies in the window.
static bool inWindow(const SectorWindow &window, int column, int row)
{
	return column >= window.left * gridColumns && column < (window.left + window.across) * gridColumns &&
	       row >= window.top * gridRows && row < (window.top + window.down) * gridRows;
}

// The polities with a hex in the window, each name and look once, where
// the polities are drawn in colours or dashes of their own: named by their
// label, else by their allegiance code.
static std::vector<LegendPolity> politiesIn(const Drawing &drawing, const SectorWindow &window)
{
	std::vector<LegendPolity> shown;
	bool ownLook = drawing.look.coloured || drawing.look.dashed;
	for (int i = 0; ownLook && i < sectorMap.polityCount; i++) {
		const SectorPolity &polity = sectorMap.polities[i];
		const char *name = polity.label[0] ? polity.label : polity.allegiance;
		LegendPolity row = { drawing.look.coloured && polity.coloured ? polity.colour : drawing.palette.colours[border],
		                     latin1ToUtf8(name, strlen(name)), polityDash(drawing.look, i) };
		bool inside = false;
		for (int c = polity.firstCell; c < polity.firstCell + polity.cellCount && !inside; c++)
			inside = inWindow(window, sectorMap.cells[c].column, sectorMap.cells[c].row);
		bool known = std::any_of(shown.begin(), shown.end(), [&](const LegendPolity &other) {
			return other.name == row.name && other.colour == row.colour && other.dash == row.dash;
		});
		if (inside && !known && !row.name.empty())
			shown.push_back(row);
	}
	return shown;
}

// A page shows its title once: where its map, at the page's detail, draws
// its own title line (the same title), the page leaves its own out. A map
// without its title draws the same at the same detail: a larger hex shows
// no less.
static void titleOnce(PageFurniture *furniture, int detail)
{
	if (detailRow(detail).title)
		furniture->title.clear();
}

// The detail of `window`'s map on a page with `furniture`.
static int windowDetail(const Drawing &drawing, const PageFurniture &furniture, const SectorWindow &window,
                        const OutputSettings &settings)
{
	return detailOf(settings, furniture, drawing.fonts, mapWidth + subsectorPitchX * (window.across - 1),
	                mapHeight + subsectorPitchY * (window.down - 1));
}

// What a map's page of the sector carries: its title, the legend of the
// window's polities and capitals, the neighbours beyond its edges.
static PageFurniture sectorFurniture(const Drawing &drawing, const SectorWindow &window, const std::string &title)
{
	PageFurniture furniture;
	furniture.title = title;
	furniture.polities = politiesIn(drawing, window);
	furniture.zones = drawing.look.zones;
	for (int row = 0; row < sectorSubsectorRows * gridRows; row++)
		for (int column = 0; column < sectorSubsectorColumns * gridColumns; column++)
			furniture.capitals = furniture.capitals ||
			                     (sectorMap.capitals[row * sectorSubsectorColumns * gridColumns + column] &&
			                      inWindow(window, column, row));
	std::string names[sceneSubsectors];
	for (int index = 0; index < sceneSubsectors; index++)
		names[index] = sectorMap.names[index][0] ? latin1ToUtf8(sectorMap.names[index], strlen(sectorMap.names[index]))
		                                         : "Subsector " + std::string(1, char('A' + index));
	setEdges(&furniture, &window, names);
	titleOnce(&furniture, windowDetail(drawing, furniture, window, drawing.target.settings));
	return furniture;
}

static SectorWindow subsectorWindow(int index)
{
	return { index % sectorSubsectorColumns, index / sectorSubsectorColumns, 1, 1 };
}

// A subsector file's page, or subsector `index`'s of the sector.
static PageFurniture subsectorFurniture(const Drawing &drawing, int index = -1)
{
	if (index >= 0)
		return sectorFurniture(drawing, subsectorWindow(index), titleOf(sectorMap.subsectors[index]));
	PageFurniture furniture;
	furniture.title = titleOf(subsector);
	furniture.zones = drawing.look.zones;
	setEdges(&furniture, nullptr, nullptr);
	titleOnce(&furniture, detailOf(drawing.target.settings, furniture, drawing.fonts, mapWidth, mapHeight));
	return furniture;
}

// A subsector file's map, or subsector `index` of the sector with its
// polities, in the detail of `furniture`'s page; hex numbers where the
// hexes are numbered.
static void buildSubsectorPage(const Drawing &drawing, const PageFurniture &furniture,
                               const OutputSettings &settings, int index = -1)
{
	int detail = detailOf(settings, furniture, drawing.fonts, mapWidth, mapHeight);
	if (index < 0)
		buildMapScene(subsector, drawing.toggles, nullptr, 0, &scene, drawing.look, detail);
	else {
		subsector = sectorMap.subsectors[index];
		buildSubsectorScene(sectorMap, index, drawing.toggles, drawing.look, &scene, detail);
	}
	if (drawing.everyHexNumbered && detailRow(detail).hexNumbers)
		addHexNumbers(subsector, &scene);
}

static bool printSubsector(const Drawing &drawing, int index = -1)
{
	PageFurniture furniture = subsectorFurniture(drawing, index);
	buildSubsectorPage(drawing, furniture, drawing.target.settings, index);
	return writeOutput(drawing.options, drawing.target,
	                   { scene, drawing.palette, drawing.fonts, titleOf(subsector), &furniture });
}

static SectorWindow windowOf(const PrintOptions &options)
{
	return options.quadrant ? quadrantWindow(*quadrantNamed(*options.quadrant)) : wholeSector;
}

// What a sector's pages are called, UTF-8: the sector, and each subsector
// A to P by its title.
namespace {
struct SectorTitles {
	std::string sector;
	std::vector<std::string> subsectors;
};
}  // namespace

// The canvas's title: the sector's name, and which quadrant.
static std::string canvasTitle(const std::string &name, const PrintOptions &options)
{
	if (!options.quadrant)
		return name;
	return name + ", quadrant " + quadrantName(*quadrantNamed(*options.quadrant));
}

static void buildCanvas(const Drawing &drawing, const SectorWindow &window, const std::string &title,
                        const PageFurniture &furniture, const OutputSettings &settings)
{
	int detail = windowDetail(drawing, furniture, window, settings);
	buildSectorScene(sectorMap, window, toLatin1(title).c_str(), drawing.toggles, &scene, nullptr, 0, drawing.look,
	                 detail);
	if (drawing.everyHexNumbered && detailRow(detail).hexNumbers)
		addSectorHexNumbers(sectorMap, window, drawing.numbering, &scene);
}

// Page 1 the whole sector, then A to P, each as its own map followed by
// the listing of its worlds when `listed` is given.
static bool printAtlas(const Drawing &drawing, const SectorTitles &titles, const Sector *listed)
{
	AtlasDrawing atlas = { drawing.palette, drawing.fonts, titles.sector, {}, {}, {} };
	atlas.pages.push_back({ titles.sector, titles.sector, "Sector", false,
	                        sectorFurniture(drawing, wholeSector, titles.sector), -1 });
	std::vector<int> subsectorOfPage = { -1 };
	PageFurniture listing;
	listing.map = false;
	for (int index = 0; index < subsectorCount; index++) {
		std::string letter(1, char('A' + index)), title = letter + " " + titles.subsectors[index];
		atlas.pages.push_back({ title, "Subsector " + letter, letter, false,
		                        sectorFurniture(drawing, subsectorWindow(index), titles.subsectors[index]), index });
		subsectorOfPage.push_back(index);
		if (!listed)
			continue;
		atlas.pages.push_back({ title + ", worlds", "Subsector " + letter + ", worlds", letter + " worlds", true,
		                        listing, index });
		subsectorOfPage.push_back(index);
	}
	OutputSettings settings = drawing.target.settings;
	atlas.sceneOf = [&](int page) -> const Scene & {
		if (page == 0)
			buildCanvas(drawing, wholeSector, titles.sector, atlas.pages[page].furniture, settings);
		else
			buildSubsectorPage(drawing, atlas.pages[page].furniture, settings, subsectorOfPage[page]);
		return scene;
	};
	atlas.tableOf = [&](int page) {
		int index = subsectorOfPage[page];
		return worldListing(listed->subsectors[index], "The worlds of " + titles.subsectors[index],
		                    drawing.numbering == numberedBySubsector, drawing.look.zones != hiddenZones);
	};
	return writeTarget(drawing.options, drawing.target, [&](FILE *out, std::string *reason) {
		return writeAtlas(out, atlas, drawing.target.settings.page, reason);
	});
}

// hxm-sector's reading and its messages, into the sector map; -t names
// the sector, not its subsectors' titles.
static bool readSectorFile(const PrintOptions &options, SectorTitles *titles)
{
	FILE *data = input.fromStart();
	if (!data)
		return sayUnreadable(options);
	// What hxm-sector says of the same subsectors: one for -s, else all.
	int first = options.subsector ? subsectorIndex(*options.subsector) : 0;
	if (!readSectorMap(data, *options.dataPath, options.metadata ? options.metadata->c_str() : nullptr,
	                   options.programName, first, options.subsector ? 1 : subsectorCount, &sector, &sectorMap,
	                   [](const std::string &name) { return parseColour(name); }))
		return false;
	titles->sector = options.sectorName ? asUtf8(*options.sectorName) : sectorName(sector);
	for (int index = 0; index < subsectorCount; index++)
		titles->subsectors.push_back(defaultTitle(sector, index));
	return true;
}

// The subsector files of a folder, each titled by its own title line.
static bool readFolder(const PrintOptions &options, SectorTitles *titles)
{
	if (!readSubsectorFolder(*options.dataPath, options.programName.c_str(), stderr, &sectorMap, &titles->sector))
		return false;
	titles->sector = options.sectorName ? asUtf8(*options.sectorName) : titles->sector;
	titles->sector = titles->sector.empty() ? "Sector" : titles->sector;
	for (const Subsector &part : sectorMap.subsectors)
		titles->subsectors.push_back(titleOf(part));
	return true;
}

// What the options choose of the sector read.
static bool printSector(const Drawing &drawing, bool folder)
{
	const PrintOptions &options = drawing.options;
	SectorTitles titles;
	if (!(folder ? readFolder(options, &titles) : readSectorFile(options, &titles)))
		return false;
	numberSector(&sectorMap, drawing.numbering);
	// A folder's files keep no more of a world than its map shows: no listings.
	if (options.atlas)
		return printAtlas(drawing, titles, folder || options.noListings ? nullptr : &sector);
	if (options.subsector)
		return printSubsector(drawing, subsectorIndex(*options.subsector));
	std::string title = canvasTitle(titles.sector, options);
	PageFurniture furniture = sectorFurniture(drawing, windowOf(options), title);
	buildCanvas(drawing, windowOf(options), title, furniture, drawing.target.settings);
	return writeOutput(options, drawing.target, { scene, drawing.palette, drawing.fonts, title, &furniture });
}

// Whether writing the target would replace the data file, through any
// name or link of it.
static bool replacesInput(const Target &target)
{
	struct stat output;
	return stat(target.path.c_str(), &output) == 0 && output.st_dev == input.status().st_dev &&
	       output.st_ino == input.status().st_ino;
}

namespace {
enum InputKind { subsectorFile, sectorFile, subsectorFolder };
}  // namespace

// The data file opened once, an output onto itself refused before
// anything is read, and its kind told from what it holds.
static bool openInput(const PrintOptions &options, const Target &target, InputKind *kind, std::string *unfit)
{
	const char *program = options.programName.c_str();
	if (!input.open(*options.dataPath)) {
		fprintf(stderr, "%s: Cannot open %s: %s\n", program, dataName(options).c_str(), strerror(errno));
		return false;
	}
	if (replacesInput(target)) {
		fprintf(stderr, "%s: %s: input file is output file\n", program, dataName(options).c_str());
		return false;
	}
	if (S_ISDIR(input.status().st_mode)) {
		*kind = subsectorFolder;
		return !options.metadata || sayMetadataOfFolder(options);
	}
	FILE *data = input.fromStart();
	if (!data)
		return sayUnreadable(options);
	*kind = isSectorFile(data, unfit) ? sectorFile : subsectorFile;
	return *kind == sectorFile || !wantsSector(options) || sayNotASector(options);
}

// A subsector file from which nothing was read, not even a title (a file of
// hxm-sector's for a subsector without worlds has one), is no map: it is
// said with why each sector format did not fit either.
// An empty input draws an empty grid, but replaces no file with it.
static bool readSubsectorInput(const PrintOptions &options, const Target &target, const std::string &unfit)
{
	FILE *data = input.fromStart();
	if (!data || !readSubsector(data, options.programName.c_str(), dataName(options).c_str(), &subsector))
		return sayUnreadable(options);
	if (subsector.worldCount || subsector.routeCount || subsector.fileBorderCount || subsector.title[0])
		return true;
	struct stat existing;
	if (unfit.empty() && stat(target.path.c_str(), &existing) == 0) {
		fprintf(stderr, "%s: %s holds no map; %s is not replaced\n", options.programName.c_str(),
		        dataName(options).c_str(), escapedControls(target.path).c_str());
		return false;
	}
	if (unfit.empty())
		return true;
	fprintf(stderr, "%s: %s: no world, route or border read; hxm subsector file: no title, world on the grid, "
	        "route or border side; %s\n", options.programName.c_str(), dataName(options).c_str(), unfit.c_str());
	return false;
}

static const StyleRow &styleOf(const PrintOptions &options)
{
	return options.style ? *styleNamed(options.style->c_str()) : styles[0];
}

// A sector's polities named, in their colours where the style has them;
// in the border colour alone under -bw or -bc, as a subsector's map.
static MapLook mapLook(const PrintOptions &options)
{
	const StyleRow &style = styleOf(options);
	bool coloured = style.colouredPolities && !options.blackAndWhite && !options.colours[border];
	return { coloured, coloured && options.fill, 1, style.dashedPolities, style.zones };
}

static HexNumbering numberingOf(const PrintOptions &options)
{
	return options.numbering ? numberingNamed(options.numbering->c_str())->numbering : styleOf(options).numbering;
}

int main(int argc, char **argv)
{
	PrintOptions options;
	if (!parsePrintCommandLine(argc, argv, &options)) {
		writeUsage(options.programName, stderr);
		return 1;
	}
	if (options.help || options.version) {
		if (options.help)
			writeUsage(options.programName, stdout);
		else
			printf("hxm-print %s\n", HXM_VERSION);
		return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
	}
	Target target;
	InputKind kind = subsectorFile;
	std::string unfit;
	if (!chooseTarget(options, &target) || !openInput(options, target, &kind, &unfit))
		return 1;
	if (kind == subsectorFile && !readSubsectorInput(options, target, unfit))
		return 1;
	const StyleRow &style = styleOf(options);
	Drawing drawing = { options, target,
	                    resolvePalette(options.colours, style, options.blackAndWhite, options.programName),
	                    { !options.hideAllegiance, !options.hideTradeCodes, !options.hideUwp },
	                    mapLook(options), numberingOf(options), options.hexNumbers || style.everyHexNumbered, {} };
	numberSubsector(&subsector, drawing.numbering);
	std::string error;
	if (!drawing.fonts.load(&error)) {
		fprintf(stderr, "%s: %s\n", options.programName.c_str(), error.c_str());
		return 1;
	}
	return (kind == subsectorFile ? printSubsector(drawing) : printSector(drawing, kind == subsectorFolder)) ? 0 : 1;
}
