// hxm-print: its map agrees with hxm's X dump, figure for figure; the PDF,
// SVG and PNG it writes; its command line and messages; and the temporary
// file that neither a failure nor a stop signal leaves behind.
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <png.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "print/colours.h"
#include "print/commandline.h"
#include "print/fonts.h"
#include "print/output.h"
#include "print/png.h"
#include "print/replay.h"
#include "scene/scene.h"
#include "subsector/subsector.h"
#include "support.h"

namespace {

// ---- running the program

struct PrintRun {
	int status;   // -1 when it did not exit
	std::string errors;
};

pid_t startPrint(const std::vector<std::string> &args, const std::string &dir, const std::string &errorsPath,
                 const std::string &inputPath)
{
	pid_t pid = fork();
	if (pid == 0) {
		int in = open(inputPath.c_str(), O_RDONLY);
		int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(err, 2) < 0 || chdir(dir.c_str()) != 0)
			_exit(126);
		std::vector<char *> argv = { const_cast<char *>("hxm-print") };
		for (const std::string &arg : args)
			argv.push_back(const_cast<char *>(arg.c_str()));
		argv.push_back(nullptr);
		execv(HXM_PRINT_BINARY, argv.data());
		_exit(127);
	}
	return pid;
}

// Runs hxm-print in `dir`, with `input` on its standard input; its own
// files stay out of `dir`, so that the tests see all that it leaves there.
PrintRun runPrint(const std::vector<std::string> &args, const std::string &dir, const std::string &input = "")
{
	TempDir scratch;
	writeFile(scratch.path + "/stdin", input);
	pid_t pid = startPrint(args, dir, scratch.path + "/stderr", scratch.path + "/stdin");
	int status = waitForExit(pid, 60000);
	if (status == -1) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	return { status, readFile(scratch.path + "/stderr") };
}

std::string examplePath(const std::string &name)
{
	return name == "verdant-reach.dat" ? std::string(FIXTURES) + "/../../examples/" + name : fixture(name);
}

// ---- pictures

struct Image {
	int width = 0, height = 0;
	std::vector<uint32_t> rgb;   // 0xRRGGBB, row by row
	uint32_t at(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

Image decodePng(const std::string &path)
{
	png_image png = {};
	png.version = PNG_IMAGE_VERSION;
	Image image;
	if (!png_image_begin_read_from_file(&png, path.c_str()))
		return image;
	png.format = PNG_FORMAT_RGB;
	std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
	if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr))
		return image;
	image.width = png.width;
	image.height = png.height;
	for (size_t i = 0; i < bytes.size(); i += 3)
		image.rgb.push_back(bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
	return image;
}

Image fromXwd(const Xwd &xwd)
{
	Image image;
	image.width = xwd.header[pixmapWidth];
	image.height = xwd.header[pixmapHeight];
	for (int y = 0; y < image.height; y++)
		for (int x = 0; x < image.width; x++)
			image.rgb.push_back(rgbAt(xwd, x, y));
	return image;
}

Image fromSurface(cairo_surface_t *surface)
{
	cairo_surface_flush(surface);
	Image image;
	image.width = cairo_image_surface_get_width(surface);
	image.height = cairo_image_surface_get_height(surface);
	const unsigned char *data = cairo_image_surface_get_data(surface);
	int stride = cairo_image_surface_get_stride(surface);
	for (int y = 0; y < image.height; y++)
		for (int x = 0; x < image.width; x++)
			image.rgb.push_back(reinterpret_cast<const uint32_t *>(data + y * stride)[x] & 0xffffff);
	return image;
}

Image xDump(const std::string &file, const std::vector<std::string> &options)
{
	Xwd xwd;
	EXPECT_TRUE(renderDump(readFile(examplePath(file)), options, &xwd));
	return fromXwd(xwd);
}

// ---- ink: pixels of each colour but the background, compared within a distance

enum { inkReach = 2, faultWindow = 12, agreeing = 8 };

// The map's colours, the background first, each once; a colour this near
// the background hardly shows, and is left out.
enum { faintest = 64 };

std::vector<uint32_t> inkColours(const PrintPalette &palette)
{
	std::vector<uint32_t> colours;
	const Rgb &ground = palette.colours[background];
	for (int slot = 0; slot < paletteSlots; slot++) {
		if (slot == subsectorName)   // a sector's canvas only
			continue;
		const Rgb &c = palette.colours[slot];
		uint32_t rgb = c.red << 16 | c.green << 8 | c.blue;
		double distance = std::hypot(c.red - ground.red, c.green - ground.green, c.blue - ground.blue);
		if ((colours.empty() || distance >= faintest) &&
		    std::find(colours.begin(), colours.end(), rgb) == colours.end())
			colours.push_back(rgb);
	}
	return colours;
}

// How each pixel shows the map's colours, the background being colours[0]:
// `colour` is the one it shows best, if that covers at least half of the
// background (else 0: no ink), and `shows` has bit c set for each colour c
// that covers at least a quarter of it. The edges of smoothed figures are
// such mixtures of a colour and the background.
struct Shown {
	std::vector<uint8_t> colour, shows;
};

enum { mixtureTolerance = 24 };

Shown shownIn(const Image &image, const std::vector<uint32_t> &colours)
{
	Shown shown = { std::vector<uint8_t>(image.rgb.size()), std::vector<uint8_t>(image.rgb.size()) };
	auto channel = [](uint32_t rgb, int c) { return double(rgb >> (16 - 8 * c) & 0xff); };
	for (size_t i = 0; i < image.rgb.size(); i++) {
		double bestResidual = mixtureTolerance;
		for (size_t c = 1; c < colours.size(); c++) {
			double along = 0, length = 0;
			for (int k = 0; k < 3; k++) {
				double towards = channel(colours[c], k) - channel(colours[0], k);
				along += (channel(image.rgb[i], k) - channel(colours[0], k)) * towards;
				length += towards * towards;
			}
			double coverage = std::clamp(along / length, 0.0, 1.0), residual = 0;
			for (int k = 0; k < 3; k++) {
				double mixed = channel(colours[0], k) + coverage * (channel(colours[c], k) - channel(colours[0], k));
				residual += (channel(image.rgb[i], k) - mixed) * (channel(image.rgb[i], k) - mixed);
			}
			residual = std::sqrt(residual);
			if (residual > mixtureTolerance || coverage < 0.25)
				continue;
			shown.shows[i] |= 1 << c;
			if (residual <= bestResidual) {
				bestResidual = residual;
				shown.colour[i] = coverage >= 0.5 ? c : 0;
			}
		}
	}
	return shown;
}

// Each pixel that has colour bit `bit` within `inkReach` pixels in x and y.
std::vector<uint8_t> spread(const std::vector<uint8_t> &shows, int bit, int width, int height)
{
	std::vector<uint8_t> across(shows.size()), both(shows.size());
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			for (int d = -inkReach; d <= inkReach && !across[y * width + x]; d++)
				across[y * width + x] = x + d >= 0 && x + d < width && shows[y * width + x + d] >> bit & 1;
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			for (int d = -inkReach; d <= inkReach && !both[y * width + x]; d++)
				both[y * width + x] = y + d >= 0 && y + d < height && across[(y + d) * width + x];
	return both;
}

// Each pixel of ink in `a` or `b` without its colour in the other within
// two pixels.
std::vector<uint8_t> unmatchedInk(const Image &a, const Image &b, const std::vector<uint32_t> &colours)
{
	Shown inA = shownIn(a, colours), inB = shownIn(b, colours);
	std::vector<uint8_t> unmatched(a.rgb.size());
	for (size_t c = 1; c < colours.size(); c++) {
		std::vector<uint8_t> nearA = spread(inA.shows, c, a.width, a.height);
		std::vector<uint8_t> nearB = spread(inB.shows, c, a.width, a.height);
		for (size_t i = 0; i < unmatched.size(); i++)
			unmatched[i] += (inA.colour[i] == c && !nearB[i]) + (inB.colour[i] == c && !nearA[i]);
	}
	return unmatched;
}

// How far two pictures of the map disagree: the largest number of
// unmatched ink pixels in any window of faultWindow x faultWindow pixels.
// A figure that is missing or out of place leaves such pixels together;
// two fonts' shapes of the same letters leave a few scattered ones.
struct Disagreement {
	int worst, x, y;
};

Disagreement disagreement(const Image &a, const Image &b, const std::vector<uint32_t> &colours)
{
	int width = a.width, height = a.height;
	std::vector<uint8_t> unmatched = unmatchedInk(a, b, colours);
	// The sums of the unmatched pixels above and left of each point.
	std::vector<int> sums(size_t(width + 1) * (height + 1));
	auto sum = [&](int x, int y) -> int & { return sums[size_t(y) * (width + 1) + x]; };
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			sum(x + 1, y + 1) = unmatched[size_t(y) * width + x] + sum(x + 1, y) + sum(x, y + 1) - sum(x, y);
	Disagreement found = { 0, 0, 0 };
	for (int y = 0; y + faultWindow <= height; y++)
		for (int x = 0; x + faultWindow <= width; x++) {
			int n = sum(x + faultWindow, y + faultWindow) - sum(x, y + faultWindow) - sum(x + faultWindow, y) +
			        sum(x, y);
			if (n > found.worst)
				found = { n, x, y };
		}
	return found;
}

testing::AssertionResult agree(const Image &a, const Image &b, const std::vector<uint32_t> &colours)
{
	if (a.width != b.width || a.height != b.height)
		return testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x"
		                                   << b.height;
	Disagreement d = disagreement(a, b, colours);
	if (d.worst <= agreeing)
		return testing::AssertionSuccess() << d.worst << " unmatched at most, at (" << d.x << ", " << d.y << ")";
	return testing::AssertionFailure() << d.worst << " unmatched ink pixels in the window at (" << d.x << ", "
	                                   << d.y << ")";
}

// ---- the two back ends agree

struct Case {
	const char *file;
	std::vector<std::string> options;
};

// The cases of the X dumps' own sameness test.
const Case sameCases[] = {
	{ "two-worlds.dat", {} },
	{ "full.dat", {} },
	{ "full.dat", { "-bw" } },
	{ "full.dat", { "-rc", "black", "-bc", "nosuchcolour", "-bg", "navy", "-fg", "yellow" } },
	{ "verdant-reach.dat", {} },
};

// The palette that the options give, as hxm-print reads them.
PrintPalette paletteOf(const std::vector<std::string> &options)
{
	std::vector<std::string> words = { "hxm-print" };
	words.insert(words.end(), options.begin(), options.end());
	words.push_back("map.dat");
	std::vector<char *> argv;
	for (std::string &word : words)
		argv.push_back(&word[0]);
	PrintOptions parsed;
	EXPECT_TRUE(parsePrintCommandLine(argv.size(), argv.data(), &parsed));
	return resolvePalette(parsed.colours, parsed.blackAndWhite, "test");
}

TEST(PrintAgainstX, EachSamenessCaseHasTheInkOfItsXDump)
{
	for (const Case &c : sameCases) {
		TempDir dir;
		std::vector<std::string> args = c.options;
		args.insert(args.end(), { "-o", "map.png", examplePath(c.file) });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		Image printed = decodePng(dir.path + "/map.png");
		EXPECT_TRUE(agree(printed, xDump(c.file, c.options), inkColours(paletteOf(c.options))))
		    << c.file << " " << c.options.size();
	}
}

// The scene of a data file drawn in this process, with the program's fonts
// and default colours, so that a test can spoil one figure first.
struct InProcess {
	Subsector subsector = {};
	Scene scene;
	PrintPalette palette;
	MapFonts fonts;
};

void loadInProcess(InProcess *p, const std::string &file, const DisplayToggles &toggles = allLabelsShown)
{
	FILE *input = fopen(examplePath(file).c_str(), "r");
	ASSERT_TRUE(input);
	EXPECT_TRUE(readSubsector(input, "test", file.c_str(), &p->subsector));
	fclose(input);
	buildMapScene(p->subsector, toggles, nullptr, 0, &p->scene);
	ColourChoices none;
	p->palette = resolvePalette(none, false, "test");
	std::string error;
	ASSERT_TRUE(p->fonts.load(&error)) << error;
}

Image drawInProcess(const InProcess &p, int dpi = screenDpi)
{
	cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsAt(mapWidth, dpi),
	                                                      pixelsAt(mapHeight, dpi));
	cairo_t *cr = cairo_create(surface);
	cairo_scale(cr, dpi / double(screenDpi), dpi / double(screenDpi));
	drawScene(cr, p.scene, p.palette, p.fonts);
	EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
	cairo_destroy(cr);
	Image image = fromSurface(surface);
	cairo_surface_destroy(surface);
	return image;
}

// The nth figure of a kind in `color`.
Figure *nthFigure(Scene *scene, FigureKind kind, int color, int n)
{
	for (int i = 0; i < scene->figureCount; i++) {
		Figure &figure = scene->figures[i];
		if (figure.kind == kind && figure.color == color && n-- == 0)
			return &figure;
	}
	return nullptr;
}

enum { shift = 4, farAway = -1000 };

struct Fault {
	const char *what;
	FigureKind kind;
	int color;
	int n;      // which figure of that kind and colour
	int item;   // which of its segments or discs, or -1 for the figure itself
	int dx;     // shifted by dx, or moved off the map when 0
};

const Fault faults[] = {
	{ "a route missing",              lineSegments,     xboat,      0, 3,  0 },
	{ "a route shifted",              lineSegments,     xboat,      0, 3,  shift },
	{ "a border side missing",        lineSegments,     border,     0, 1,  0 },
	{ "a border side shifted",        lineSegments,     border,     0, 1,  shift },
	{ "a red zone missing",           filledDiscs,      redZone,    0, 0,  0 },
	{ "a red zone shifted",           filledDiscs,      redZone,    0, 0,  shift },
	{ "an amber zone missing",        discOutlines,     amberZone,  0, 0,  0 },
	{ "an amber zone shifted",        discOutlines,     amberZone,  0, 0,  shift },
	{ "a glyph missing",              filledDiscs,      foreground, 2, 0,  0 },
	{ "a gas giant missing",          filledDiscs,      icon,       0, 0,  0 },
	{ "an icon missing",              iconFigure,       icon,       0, -1, 0 },
	{ "an icon shifted",              iconFigure,       icon,       0, -1, shift },
	{ "a name missing",               textRun,          foreground, 5, -1, 0 },
	{ "a name shifted",               textRun,          foreground, 5, -1, shift },
	{ "the grid shifted",             lineSegments,     hex,        0, -1, shift },
};

// Moves a segment by `distance` at a right angle to itself.
void moveAcross(BorderSegment *s, int distance)
{
	double dx = s->x2 - s->x1, dy = s->y2 - s->y1, length = std::hypot(dx, dy);
	int16_t across = int16_t(std::lround(length ? -dy / length * distance : distance));
	int16_t down = int16_t(std::lround(length ? dx / length * distance : 0));
	*s = { int16_t(s->x1 + across), int16_t(s->y1 + down), int16_t(s->x2 + across), int16_t(s->y2 + down) };
}

void spoil(Scene *scene, const Fault &fault)
{
	Figure *figure = nthFigure(scene, fault.kind, fault.color, fault.n);
	ASSERT_TRUE(figure) << fault.what;
	int first = fault.item < 0 ? figure->first : figure->first + fault.item;
	int count = fault.item < 0 ? figure->count : 1;
	int dx = fault.dx ? fault.dx : farAway;
	if (fault.kind == iconFigure || fault.kind == textRun)
		figure->x += dx;
	else if (fault.kind == lineSegments)
		for (int i = first; i < first + count; i++)
			moveAcross(&scene->segments[i], dx);
	else
		for (int i = first; i < first + count; i++)
			scene->arcs[i].x += dx;
}

// The comparison passes the map as drawn, and fails it with any one figure
// missing or four units out of place, and with any one label set missing.
TEST(PrintAgainstX, TheComparisonFailsAMissingOrShiftedFigureOfEachKind)
{
	Image dump = xDump("verdant-reach.dat", {});
	auto p = std::make_unique<InProcess>();
	loadInProcess(p.get(), "verdant-reach.dat");
	std::vector<uint32_t> colours = inkColours(p->palette);
	EXPECT_TRUE(agree(drawInProcess(*p), dump, colours));
	auto intact = std::make_unique<Scene>(p->scene);
	for (const Fault &fault : faults) {
		p->scene = *intact;
		spoil(&p->scene, fault);
		EXPECT_FALSE(agree(drawInProcess(*p), dump, colours)) << fault.what;
	}
	const DisplayToggles labelSets[] = { { 0, 1, 1 }, { 1, 0, 1 }, { 1, 1, 0 } };
	for (const DisplayToggles &toggles : labelSets) {
		auto without = std::make_unique<InProcess>();
		loadInProcess(without.get(), "verdant-reach.dat", toggles);
		EXPECT_FALSE(agree(drawInProcess(*without), dump, colours))
		    << toggles.showAllegiance << toggles.showTradeCodes << toggles.showUwp;
	}
}

// ---- the outputs

// What a command prints on its standard output, and its exit status.
std::string commandOutput(const std::string &command, int *status = nullptr)
{
	std::string out;
	FILE *pipe = popen((command + " 2>&1").c_str(), "r");
	char buffer[4096];
	size_t n;
	while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
		out.append(buffer, n);
	int code = pipe ? pclose(pipe) : -1;
	if (status)
		*status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
	return out;
}

// A field of pdfinfo's output, without the blanks before it.
std::string infoField(const std::string &info, const std::string &name)
{
	size_t at = info.find(name + ":");
	if (at == std::string::npos)
		return "";
	size_t start = info.find_first_not_of(' ', at + name.size() + 1);
	return info.substr(start, info.find('\n', start) - start);
}

std::vector<std::string> worldNames(const std::string &file)
{
	Subsector subsector = {};
	FILE *input = fopen(examplePath(file).c_str(), "r");
	EXPECT_TRUE(input && readSubsector(input, "test", file.c_str(), &subsector));
	if (input)
		fclose(input);
	std::vector<std::string> names;
	for (int i = 0; i < subsector.worldCount; i++)
		if (subsector.worlds[i].name[0])
			names.push_back(subsector.worlds[i].name);
	return names;
}

// One page of the size asked for, every world's name in its text, its
// fonts embedded.
TEST(PrintOutputs, PdfHasOnePageTheNamesAsTextAndItsFontsEmbedded)
{
	struct PageCase {
		std::vector<std::string> options;
		const char *size;   // as pdfinfo gives it, in points
	};
	const PageCase pages[] = {
		{ {}, "595.276 x 841.89 pts (A4)" },
		{ { "-P", "letter" }, "612 x 792 pts (letter)" },
		{ { "-Pfit" }, "577.5 x 810 pts" },
	};
	for (const PageCase &page : pages) {
		TempDir dir;
		std::vector<std::string> args = page.options;
		args.push_back(examplePath("full.dat"));
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		std::string pdf = dir.path + "/full.pdf";
		std::string info = commandOutput("pdfinfo " + pdf);
		EXPECT_EQ(infoField(info, "Pages"), "1");
		EXPECT_EQ(infoField(info, "Page size"), page.size);
		std::string text = commandOutput("pdftotext " + pdf + " -");
		for (const std::string &name : worldNames("full.dat"))
			EXPECT_NE(text.find(name), std::string::npos) << name;
		std::string fonts = commandOutput("pdffonts " + pdf);
		EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
		EXPECT_NE(fonts.find("DejaVuSansMono-Bold "), std::string::npos) << fonts;
		EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "a font not embedded:\n" << fonts;
	}
}

// Latin-1 names come out as the characters they are, in every font, and
// -N numbers the empty hexes as the worlds are numbered.
TEST(PrintOutputs, LatinOneNamesAndTheNumbersOfEmptyHexes)
{
	TempDir dir;
	writeFile(dir.path + "/ferre.dat", "@Caf\xe9 Space\n"
	                                   "Ferr\xe9         1703 A867A98-C  A Hi                   1 Im\n"
	                                   "\xc5sgard        1804 B544755-7    Ag                   0 Im\n");
	PrintRun run = runPrint({ "-N", "-o", "map.pdf", "ferre.dat" }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	std::string text = commandOutput("pdftotext " + dir.path + "/map.pdf -");
	for (const char *shown : { "Caf\u00e9 Space", "Ferr\u00e9", "\u00c5sgard", "1701", "1801", "2410", "1703" })
		EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
	EXPECT_EQ(text.find("0101"), std::string::npos);
	EXPECT_EQ(infoField(commandOutput("pdfinfo " + dir.path + "/map.pdf"), "Title"), "Caf\u00e9 Space");
}

// -A, -T and -U each take away their labels and nothing else.
TEST(PrintOutputs, EachLabelSetHidesAlone)
{
	struct Hidden {
		const char *option;
		const char *label;   // a label of Aldebrand, 0102
	};
	const Hidden sets[] = { { "-A", "Im\n" }, { "-T", "HiRi" }, { "-U", "867A98-C" } };
	for (const Hidden &hidden : sets) {
		TempDir dir;
		PrintRun run = runPrint({ hidden.option, "-o", "map.pdf", examplePath("verdant-reach.dat") }, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		std::string text = commandOutput("pdftotext " + dir.path + "/map.pdf -");
		for (const Hidden &other : sets)
			EXPECT_EQ(text.find(other.label) == std::string::npos, &other == &hidden)
			    << hidden.option << " and " << other.label << " in\n" << text;
		EXPECT_NE(text.find("Aldebrand"), std::string::npos);
	}
}

TEST(PrintOutputs, SvgIsWellFormedWithTheMapsSizeInItsViewBox)
{
	TempDir dir;
	PrintRun run = runPrint({ "-o", "map.svg", examplePath("verdant-reach.dat") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	int status;
	std::string out = commandOutput("xmllint --noout " + dir.path + "/map.svg", &status);
	EXPECT_EQ(status, 0) << out;
	std::string svg = readFile(dir.path + "/map.svg");
	EXPECT_NE(svg.find("viewBox=\"0 0 770 1080\""), std::string::npos) << svg.substr(0, 300);
	EXPECT_NE(svg.find("width=\"770px\" height=\"1080px\""), std::string::npos) << svg.substr(0, 300);
}

// The map's own size at each resolution; a band boundary, far above 96
// dpi, leaves no seam.
TEST(PrintOutputs, PngSizeFollowsTheResolution)
{
	struct Size {
		const char *dpi;
		int width, height;
	};
	const Size sizes[] = { { "96", 770, 1080 }, { "10", 80, 113 }, { "300", 2406, 3375 }, { "-P", 770, 1080 } };
	for (const Size &size : sizes) {
		TempDir dir;
		std::vector<std::string> args = { "-o", "map.png", examplePath("two-worlds.dat") };
		if (std::string(size.dpi) == "-P")
			args.insert(args.begin(), { "-P", "letter" });
		else
			args.insert(args.begin(), std::string("-r") + size.dpi);
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		Image image = decodePng(dir.path + "/map.png");
		EXPECT_EQ(image.width, size.width) << size.dpi;
		EXPECT_EQ(image.height, size.height) << size.dpi;
	}
}

// The PNG writer's rows decode to cairo's pixels, in one band at 96 dpi
// and in many at 300.
TEST(PrintOutputs, PngDecodesToThePixelsDrawn)
{
	auto p = std::make_unique<InProcess>();
	loadInProcess(p.get(), "full.dat");
	for (int dpi : { 96, 300 }) {
		TempDir dir;
		std::string path = dir.path + "/map.png";
		FILE *out = fopen(path.c_str(), "wb");
		ASSERT_TRUE(out);
		std::string reason;
		EXPECT_TRUE(writeMap(out, { p->scene, p->palette, p->fonts, "" }, { OutputFormat::png, nullptr, dpi },
		                     &reason))
		    << reason;
		EXPECT_EQ(fclose(out), 0);
		Image decoded = decodePng(path), drawn = drawInProcess(*p, dpi);
		ASSERT_EQ(decoded.rgb.size(), drawn.rgb.size()) << dpi;
		size_t differing = 0;
		for (size_t i = 0; i < drawn.rgb.size(); i++)
			differing += decoded.rgb[i] != drawn.rgb[i];
		EXPECT_EQ(differing, 0u) << dpi << " dpi";
		std::string pnm = commandOutput("pngtopnm " + path + " | pnmfile");
		EXPECT_NE(pnm.find(std::to_string(decoded.width) + " by " + std::to_string(decoded.height)),
		          std::string::npos) << pnm;
	}
}

// ---- colours

TEST(PrintColours, NamesAndNumbersWithoutAServer)
{
	struct Spec {
		const char *spec;
		std::optional<Rgb> rgb;
	};
	const Spec specs[] = {
		{ "LightSlateGrey", Rgb{ 119, 136, 153 } },  { "light slate grey", Rgb{ 119, 136, 153 } },
		{ "MIDNIGHTBLUE", Rgb{ 25, 25, 112 } },      { "#eedd82", Rgb{ 0xee, 0xdd, 0x82 } },
		{ "#f0a", Rgb{ 0xf0, 0x00, 0xa0 } },         { "#123456789", Rgb{ 0x12, 0x45, 0x78 } },
		{ "#FFFF00000000", Rgb{ 255, 0, 0 } },       { "#ee", std::nullopt },
		{ "#eedd8g", std::nullopt },                 { "nosuchcolour", std::nullopt },
		{ "", std::nullopt },                        { "lightslategrey ", std::nullopt },
	};
	for (const Spec &s : specs)
		EXPECT_EQ(parseColour(s.spec), s.rgb) << s.spec;
}

// hxm's defaults and messages; black borders and zones in the checker.
TEST(PrintColours, UnknownColoursAreSaidAndReplacedAsHxmDoes)
{
	TempDir dir;
	PrintRun run = runPrint({ "-bg", "nosuch", "-xc", "#12", "-rc", "black", "-o", "map.png",
	                          examplePath("verdant-reach.dat") }, dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.errors, "hxm-print: nosuch - no such color in database\n\tusing default value\n"
	                      "hxm-print: #12 - not in color database...using black instead\n");
	Image image = decodePng(dir.path + "/map.png");
	// Marrow Deep, a red zone in hex 0109: a checker of white and black.
	HexPoint anchor = anchorPoint(0, 8);
	int x = anchor.x - 40, y = anchor.y + 16;
	EXPECT_EQ(image.at(x, y) ^ image.at(x + 1, y), 0xffffffu);
	EXPECT_EQ(image.at(x, y), (x + y) % 2 ? black : white);
	// -bw: no colour is looked at, so nothing is said.
	run = runPrint({ "-bw", "-fg", "nosuch", "-o", "map.png", examplePath("verdant-reach.dat") }, dir.path);
	EXPECT_EQ(run.status, 0);
	EXPECT_EQ(run.errors, "");
}

// ---- the command line and its messages

TEST(PrintCommandLine, BadSettingsAreOneLineAndWriteNothing)
{
	struct Bad {
		std::vector<std::string> args;
		const char *message;   // the first line; the usage text follows when it ends in "+"
	};
	const std::string data = examplePath("two-worlds.dat");
	const Bad cases[] = {
		{ { "-o", "map.jpg", data }, "hxm-print: map.jpg: unknown output format; the name must end in .pdf, .svg or .png\n" },
		{ { "-o", "map", data }, "hxm-print: map: unknown output format; the name must end in .pdf, .svg or .png\n" },
		{ { "-r", "9", "-o", "m.png", data }, "hxm-print: 9: not a resolution from 10 to 2400 dpi\n" },
		{ { "-r2401", data }, "hxm-print: 2401: not a resolution from 10 to 2400 dpi\n" },
		{ { "-r", "300dpi", data }, "hxm-print: 300dpi: not a resolution from 10 to 2400 dpi\n" },
		{ { "-P", "a5", data }, "hxm-print: a5: unknown page; use a4, letter or fit\n" },
		{ { "nosuch.dat" }, "hxm-print: Cannot open nosuch.dat for input\n" },
		{ { "" }, "hxm-print: Cannot open \"\" for input\n" },
		{ { "-q", data }, "hxm-print: Unrecognized flag '-q'\n+" },
		{ { "-bwx", data }, "hxm-print: Unrecognized flag '-bwx'\n+" },
		{ { data, "-o" }, "hxm-print: No parameter supplied for argument '-o'\n+" },
		{ { "a.dat", "-" }, "hxm-print: No support for multiple data files (a.dat and -)\n+" },
		{ { "-N", "-A" }, "+" },
		{ {}, "+" },
	};
	TempDir empty;
	std::string usage = runPrint({}, empty.path).errors;
	EXPECT_EQ(usage.rfind("Usage: hxm-print [-o output] [-r dpi]", 0), 0u) << usage;
	EXPECT_NE(usage.find("\t-N\t\t\tnumbers every hex, also those without a world\n"), std::string::npos);
	for (const Bad &bad : cases) {
		TempDir dir;
		PrintRun run = runPrint(bad.args, dir.path);
		EXPECT_EQ(run.status, 1) << bad.message;
		std::string expected = bad.message;
		if (!expected.empty() && expected.back() == '+')
			expected.replace(expected.size() - 1, 1, usage);
		EXPECT_EQ(run.errors, expected);
		EXPECT_TRUE(filesIn(dir.path).empty()) << bad.message;
	}
}

// The default name, a value attached, standard input, and an earlier file
// replaced.
TEST(PrintCommandLine, OutputNamesAndStandardInput)
{
	TempDir dir;
	std::string data = readFile(examplePath("two-worlds.dat"));
	writeFile(dir.path + "/two.dat", data);
	writeFile(dir.path + "/map.pdf", "earlier");
	EXPECT_EQ(runPrint({ "two.dat" }, dir.path).status, 0);
	EXPECT_EQ(runPrint({ "-" }, dir.path, data).status, 0);
	EXPECT_EQ(runPrint({ "-oMAP.SVG", "-r300", "-Pletter", "two.dat" }, dir.path).status, 0);
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "MAP.SVG", "map.pdf", "two.dat", "two.pdf" }));
	EXPECT_EQ(readFile(dir.path + "/map.pdf").rfind("%PDF-", 0), 0u);
	EXPECT_EQ(readFile(dir.path + "/two.pdf").rfind("%PDF-", 0), 0u);
}

// ---- failures to write, and stop signals

// Each failure names the file and why, keeps an earlier file as it was and
// leaves no temporary file.
TEST(PrintFailures, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporary)
{
	TempDir dir;
	const std::string data = examplePath("full.dat");
	writeFile(dir.path + "/map.pdf", "earlier");
	std::filesystem::create_directory(dir.path + "/folder.png");
	struct Failure {
		std::vector<std::string> args;
		const char *message;
	};
	const Failure failures[] = {
		{ { "-o", "missing/map.pdf", data }, "hxm-print: Cannot write missing/map.pdf: No such file or directory\n" },
		{ { "-o", "folder.png", data }, "hxm-print: Cannot write folder.png: Is a directory\n" },
	};
	for (const Failure &failure : failures) {
		PrintRun run = runPrint(failure.args, dir.path);
		EXPECT_EQ(run.status, 1);
		EXPECT_EQ(run.errors, failure.message);
	}
	// A file size limit of 20 KiB: the PDF of the full map is larger.
	TempDir scratch;
	std::string command = "cd " + dir.path + " && ulimit -f 40 && " HXM_PRINT_BINARY " -o map.pdf " + data +
	                      " 2>" + scratch.path + "/errors";
	int status = system(command.c_str());
	EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
	EXPECT_EQ(readFile(scratch.path + "/errors"), HXM_PRINT_BINARY ": Cannot write map.pdf: File too large\n");
	EXPECT_EQ(readFile(dir.path + "/map.pdf"), "earlier");
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "folder.png", "map.pdf" }));
}

// A stop signal while the image is written: the message, status 1, the
// earlier file kept, no temporary file. 2400 dpi takes long enough to be
// caught while writing.
TEST(PrintFailures, AStopSignalWhileWritingRemovesTheTemporaryFile)
{
	for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
		TempDir dir, scratch;
		writeFile(dir.path + "/map.png", "earlier");
		writeFile(scratch.path + "/stdin", "");
		pid_t pid = startPrint({ "-r", "2400", "-o", "map.png", examplePath("full.dat") }, dir.path,
		                       scratch.path + "/stderr", scratch.path + "/stdin");
		bool writing = false;
		for (int i = 0; i < 20000 && !writing; i++) {
			writing = filesIn(dir.path).size() == 2;
			if (!writing)
				std::this_thread::sleep_for(std::chrono::microseconds(500));
		}
		EXPECT_TRUE(writing);
		kill(pid, signal);
		EXPECT_EQ(waitForExit(pid, 30000), 1);
		EXPECT_EQ(readFile(scratch.path + "/stderr"), "hxm-print: Cannot write map.png: Interrupted system call\n");
		EXPECT_EQ(readFile(dir.path + "/map.png"), "earlier");
		EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{ "map.png" });
	}
}

} // namespace
