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
#include <map>
#include <memory>
#include <png.h>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cairo/colours.h"
#include "scene/pens.h"
#include "print/commandline.h"
#include "cairo/fonts.h"
#include "print/output.h"
#include "print/png.h"
#include "cairo/replay.h"
#include "print/sectorinput.h"
#include "sector/folder.h"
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
	int in = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
	int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	EXPECT_TRUE(in >= 0 && err >= 0) << inputPath << ", " << errorsPath;
	Launch print;
	print.path = HXM_PRINT_BINARY;
	print.args = { "hxm-print" };
	print.args.insert(print.args.end(), args.begin(), args.end());
	print.descriptors = { in, -1, err };
	print.directory = dir;
	pid_t pid = in >= 0 && err >= 0 ? launch(print) : -1;
	close(in);
	close(err);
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
	if (status == -1)
		stopProcess(pid);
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

// The columns from `left` to `right` of the first `rows` rows, read row by
// row, so that an image of any size costs only those; its full size in
// `width` and `height`.
Image decodePngTop(const std::string &path, int left, int right, int rows, int *width, int *height)
{
	Image image;
	FILE *file = fopen(path.c_str(), "rb");
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	std::vector<png_byte> row;
	if (file && info && !setjmp(png_jmpbuf(png))) {
		png_init_io(png, file);
		png_read_info(png, info);
		*width = png_get_image_width(png, info);
		*height = png_get_image_height(png, info);
		row.resize(png_get_rowbytes(png, info));
		image.width = right - left;
		for (int y = 0; y < rows && y < *height && right <= *width; y++, image.height++) {
			png_read_row(png, row.data(), nullptr);
			for (int x = left; x < right; x++)
				image.rgb.push_back(row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2]);
		}
	}
	png_destroy_read_struct(&png, &info, nullptr);
	if (file)
		fclose(file);
	return image;
}

// The size of `image` as libpng writes it with zlib's fastest level and no
// filter, as hxm-print did before it compressed with ISA-L.
size_t zlibPngSize(const Image &image)
{
	std::vector<png_byte> file;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	std::vector<png_byte> row(3 * size_t(image.width));
	if (info && !setjmp(png_jmpbuf(png))) {
		png_set_write_fn(png, &file, [](png_structp p, png_bytep data, png_size_t length) {
			auto *bytes = static_cast<std::vector<png_byte> *>(png_get_io_ptr(p));
			bytes->insert(bytes->end(), data, data + length);
		}, nullptr);
		png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
		             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_set_compression_level(png, 1);
		png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
		png_write_info(png, info);
		for (int y = 0; y < image.height; y++) {
			for (int x = 0; x < image.width; x++) {
				uint32_t rgb = image.at(x, y);
				row[3 * x] = png_byte(rgb >> 16);
				row[3 * x + 1] = png_byte(rgb >> 8);
				row[3 * x + 2] = png_byte(rgb);
			}
			png_write_row(png, row.data());
		}
		png_write_end(png, info);
	}
	png_destroy_write_struct(&png, &info);
	return file.size();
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

// The window of faultWindow x faultWindow pixels with the most marks.
Disagreement worstWindow(const std::vector<uint8_t> &marks, int width, int height)
{
	// The sums of the marks above and left of each point.
	std::vector<int> sums(size_t(width + 1) * (height + 1));
	auto sum = [&](int x, int y) -> int & { return sums[size_t(y) * (width + 1) + x]; };
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			sum(x + 1, y + 1) = marks[size_t(y) * width + x] + sum(x + 1, y) + sum(x, y + 1) - sum(x, y);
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

Disagreement disagreement(const Image &a, const Image &b, const std::vector<uint32_t> &colours)
{
	return worstWindow(unmatchedInk(a, b, colours), a.width, a.height);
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
	return resolvePalette(parsed.colours, styles[0], parsed.blackAndWhite, "test");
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
	p->palette = resolvePalette(none, styles[0], false, "test");
	std::string error;
	ASSERT_TRUE(p->fonts.load(&error)) << error;
}

Image drawInProcess(const InProcess &p, int dpi = screenDpi)
{
	cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelsAt(p.scene.width, dpi),
	                                                      pixelsAt(p.scene.height, dpi));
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

// The map as a PDF writes it, drawn through a recording (there a hex's
// sides and other runs of thin segments go on from each other), has the
// ink of the same scene drawn into an image, segment by segment.
TEST(PrintAgainstX, AMapRecordedForAPdfHasTheInkOfTheImage)
{
	for (const char *file : { "verdant-reach.dat", "full.dat" }) {
		auto p = std::make_unique<InProcess>();
		loadInProcess(p.get(), file);
		const Scene &scene = p->scene;
		cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, scene.width, scene.height);
		cairo_t *cr = cairo_create(surface);
		cairo_pattern_t *recorded = recordFigures(scene, 0, scene.figureCount, p->palette, p->fonts);
		drawSceneWithRecorded(cr, scene, p->palette, p->fonts, { { 0, scene.figureCount, { { recorded, 0, 0 } } } });
		EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
		cairo_pattern_destroy(recorded);
		cairo_destroy(cr);
		Image image = fromSurface(surface);
		cairo_surface_destroy(surface);
		EXPECT_TRUE(agree(image, drawInProcess(*p), inkColours(p->palette))) << file;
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
		// Upright or turned, whichever shows the (upright) map larger; -L turns it.
		{ { "-P", "a5" }, "419.528 x 595.276 pts" },
		{ { "-P", "a0" }, "2383.94 x 3370.39 pts (A0)" },
		{ { "-P", "a3", "-L" }, "1190.55 x 841.89 pts (A3)" },
		{ { "-P", "legal" }, "612 x 1008 pts" },
		{ { "-P", "tabloid" }, "792 x 1224 pts" },
		{ { "-P", "300x150mm" }, "425.197 x 850.394 pts" },
		{ { "-P", "300x150mm", "-L" }, "850.394 x 425.197 pts" },
		{ { "-L", "-Pfit" }, "577.5 x 810 pts" },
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

// The SVG is well-formed, has the map's size, its layers by name, and the
// worlds' names as text, escaped and in UTF-8.
TEST(PrintOutputs, SvgHasTheMapsSizeItsLayersAndItsNamesAsText)
{
	TempDir dir;
	writeFile(dir.path + "/ferre.dat", "@Caf\xe9 & <Space>\n"
	                                   "Ferr\xe9         1703 A867A98-C  A Hi                   1 Im\n");
	struct SvgCase {
		std::string data;
		std::vector<std::string> names;
		std::string title;   // as the SVG has it
	};
	const SvgCase cases[] = {
		{ examplePath("verdant-reach.dat"), worldNames("verdant-reach.dat"), "The Verdant Reach" },
		{ "ferre.dat", { "Ferr\u00e9" }, "Caf\u00e9 &amp; &lt;Space&gt;" },
	};
	for (const SvgCase &c : cases) {
		PrintRun run = runPrint({ "-o", "map.svg", c.data }, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		int status;
		std::string out = commandOutput("xmllint --noout " + dir.path + "/map.svg", &status);
		EXPECT_EQ(status, 0) << out;
		std::string svg = readFile(dir.path + "/map.svg");
		EXPECT_NE(svg.find("viewBox=\"0 0 770 1080\""), std::string::npos) << svg.substr(0, 300);
		EXPECT_NE(svg.find("width=\"770px\" height=\"1080px\""), std::string::npos) << svg.substr(0, 300);
		for (const char *layer : { "grid", "borders", "routes", "zones", "worlds", "labels", "furniture" })
			EXPECT_NE(svg.find("<g id=\"" + std::string(layer) + "\" inkscape:groupmode=\"layer\""),
			          std::string::npos) << layer;
		std::smatch labels;
		ASSERT_TRUE(std::regex_search(svg, labels, std::regex("<g id=\"labels\"[^]*?</g>")));
		EXPECT_NE(labels.str().find("font-family=\"DejaVu Sans Mono\""), std::string::npos);
		for (const std::string &name : c.names)
			EXPECT_NE(labels.str().find(">" + name + "</text>"), std::string::npos) << name;
		EXPECT_NE(svg.find("<title>" + c.title + "</title>"), std::string::npos) << svg.substr(0, 500);
	}
}

// rsvg-convert draws the SVG as the PNG is drawn: every figure's ink where
// the PNG has it, within the two pixels that smoothing and the hinting of
// two text renderers move it, and few pixels apart by more than a faint
// edge's difference (a quarter of a channel's range): the glyphs' edges of
// the two renderers, up to 1.9 % of a subsector as dense as full.dat.
enum { svgEdgeDifference = 64 };
const double svgShareApart = 0.025;

TEST(PrintOutputs, SvgDrawsAsThePng)
{
	const Case cases[] = {
		{ "verdant-reach.dat", {} },
		{ "full.dat", { "-bw" } },   // the checker
		{ "verdant-reach.dat", { "-bg", "navy", "-fg", "yellow", "-bc", "black", "-nc", "grey30" } },
		{ "whole-sector.sec", {} },
		{ "sector/polities.sec", { "-F", "-m", fixture("sector/polities.xml") } },
	};
	for (const Case &c : cases) {
		TempDir dir;
		std::vector<std::string> svgArgs = c.options, pngArgs = c.options;
		svgArgs.insert(svgArgs.end(), { "-o", "map.svg", examplePath(c.file) });
		pngArgs.insert(pngArgs.end(), { "-o", "map.png", examplePath(c.file) });
		ASSERT_EQ(runPrint(svgArgs, dir.path).status, 0) << c.file;
		ASSERT_EQ(runPrint(pngArgs, dir.path).status, 0) << c.file;
		int status;
		std::string said = commandOutput("rsvg-convert -o " + dir.path + "/rsvg.png " + dir.path + "/map.svg", &status);
		ASSERT_EQ(status, 0) << said;
		Image png = decodePng(dir.path + "/map.png"), rsvg = decodePng(dir.path + "/rsvg.png");
		ASSERT_GT(png.width, 0);
		EXPECT_TRUE(agree(png, rsvg, inkColours(paletteOf(c.options)))) << c.file;
		ASSERT_EQ(png.rgb.size(), rsvg.rgb.size());
		size_t apart = 0;
		for (size_t i = 0; i < png.rgb.size(); i++)
			for (int shift : { 0, 8, 16 })
				if (std::abs(int(png.rgb[i] >> shift & 0xff) - int(rsvg.rgb[i] >> shift & 0xff)) > svgEdgeDifference) {
					apart++;
					break;
				}
		EXPECT_LT(double(apart) / png.rgb.size(), svgShareApart) << c.file << ": " << apart << " pixels apart";
	}
}

// The map's own size at each resolution; a band boundary, far above 96
// dpi, leaves no seam.
TEST(PrintOutputs, PngSizeFollowsTheResolution)
{
	struct Size {
		const char *dpi;
		int width, height;
	};
	const Size sizes[] = {
		{ "96", 770, 1080 }, { "10", 80, 113 }, { "24", 193, 270 }, { "300", 2406, 3375 }, { "-P", 770, 1080 },
	};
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
		// At 24 dpi the map ends in the middle of the last column, right of its frame.
		for (int y = 0; std::string(size.dpi) == "24" && y < image.height; y++)
			ASSERT_EQ(image.at(image.width - 1, y), 0xffffffu) << "row " << y;
	}
}

// Wider than cairo's 32,767 pixels, the image is drawn in tiles side by
// side: before, cairo refused it. The frame's top line runs on across the
// tiles' seam.
TEST(PrintOutputs, PngWiderThanCairosLimitIsDrawnInTiles)
{
	TempDir dir;
	PrintRun run = runPrint({ "-r", "1100", "-o", "sector.png", fixture("sector/edges.sec") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	const int seam = 32767;
	int width = 0, height = 0;
	Image top = decodePngTop(dir.path + "/sector.png", seam - 50, seam + 50, 1500, &width, &height);
	EXPECT_EQ(width, 33573);
	EXPECT_EQ(height, 46750);
	ASSERT_EQ(top.height, 1500);
	int across = 0;
	for (int y = 0; y < top.height; y++) {
		auto first = top.rgb.begin() + y * top.width, last = first + top.width;
		across += *first != white && std::all_of(first, last, [&](uint32_t rgb) { return rgb == *first; });
	}
	EXPECT_GT(across, 0) << "no line across the seam";
	EXPECT_LT(across, 50);
}

// The PNG writer's rows decode to cairo's pixels, in one band at 96 dpi
// and in many at 300, in a file at most 15 % larger than zlib's fastest
// level makes it.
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
		EXPECT_TRUE(writeMap(out, { p->scene, p->palette, p->fonts, "" }, { OutputFormat::png, {}, dpi },
		                     &reason))
		    << reason;
		EXPECT_EQ(fclose(out), 0);
		Image decoded = decodePng(path), drawn = drawInProcess(*p, dpi);
		ASSERT_EQ(decoded.rgb.size(), drawn.rgb.size()) << dpi;
		size_t differing = 0;
		for (size_t i = 0; i < drawn.rgb.size(); i++)
			differing += decoded.rgb[i] != drawn.rgb[i];
		EXPECT_EQ(differing, 0u) << dpi << " dpi";
		size_t zlibSize = zlibPngSize(drawn);
		EXPECT_GT(zlibSize, 0u);
		EXPECT_LE(std::filesystem::file_size(path), zlibSize * 115 / 100) << dpi << " dpi";
		std::string pnm = commandOutput("pngtopnm " + path + " | pnmfile");
		EXPECT_NE(pnm.find(std::to_string(decoded.width) + " by " + std::to_string(decoded.height)),
		          std::string::npos) << pnm;
	}
}

// ---- colours

TEST(PrintColours, NamesAndNumbersWithoutAServer)
{
	struct ColourCase {
		const char *text;
		std::optional<Rgb> rgb;
	};
	const ColourCase cases[] = {
		{ "LightSlateGrey", Rgb{ 119, 136, 153 } },  { "light slate grey", Rgb{ 119, 136, 153 } },
		{ "MIDNIGHTBLUE", Rgb{ 25, 25, 112 } },      { "#eedd82", Rgb{ 0xee, 0xdd, 0x82 } },
		{ "#f0a", Rgb{ 0xf0, 0x00, 0xa0 } },         { "#123456789", Rgb{ 0x12, 0x45, 0x78 } },
		{ "#FFFF00000000", Rgb{ 255, 0, 0 } },       { "#ee", std::nullopt },
		{ "#eedd8g", std::nullopt },                 { "nosuchcolour", std::nullopt },
		{ "", std::nullopt },                        { "lightslategrey ", std::nullopt },
		{ "rgb:ff/80/0", Rgb{ 255, 128, 0 } },       { "RGB:f/8/0", Rgb{ 255, 136, 0 } },
		{ "rgb:1234/5/67", Rgb{ 0x12, 0x55, 0x67 } }, { "rgbi:1/0.5/0", Rgb{ 255, 128, 0 } },
		{ "rgb:ff/00", std::nullopt },               { "rgb:ff/00/00/00", std::nullopt },
		{ "rgb:12345/0/0", std::nullopt },           { "rgb://", std::nullopt },
		{ "rgb:g/0/0", std::nullopt },               { "rgbi:1.1/0/0", std::nullopt },
		{ "rgbi:-0.1/0/0", std::nullopt },           { "rgbi:nan/0/0", std::nullopt },
		{ "rgbi: 1/0/0", std::nullopt },             { "rgbi:1/0/0x", std::nullopt },
	};
	for (const ColourCase &c : cases)
		EXPECT_EQ(parseColour(c.text), c.rgb) << c.text;
}

// The forms X reads, hxm-print reads to the colour of hxm's dump: before,
// rgb: was said to be unknown and replaced. (rgbi: is read linearly; Xlib
// maps it through its colour management's screen tables.)
TEST(PrintColours, EachFormHxmTakesGivesTheColourOfItsDump)
{
	const std::string data = examplePath("two-worlds.dat");
	for (const char *text : { "rgb:ff/ee/dd", "rgb:f/e/d", "RGB:1/23/456", "rgb:8000/4000/0", "rgbi:1/0/1",
	                          "#abc", "#123456789", "Ivory" }) {
		Xwd xwd;
		ASSERT_TRUE(renderDump(readFile(data), { "-bg", text }, &xwd)) << text;
		TempDir dir;
		PrintRun run = runPrint({ "-bg", text, "-o", "map.png", data }, dir.path);
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors, "") << text;
		Image image = decodePng(dir.path + "/map.png");
		ASSERT_FALSE(image.rgb.empty()) << text;
		EXPECT_EQ(image.at(0, 0), rgbAt(xwd, 0, 0)) << text;
	}
}

// Every colour option of the shared table sets its own slot alone.
TEST(PrintColours, EachColourOptionSetsItsSlot)
{
	PrintPalette defaults = paletteOf({});
	for (const ColourOption &colour : colourOptions) {
		PrintPalette palette = paletteOf({ colour.option, "#010203" });
		const Rgb chosen = { 1, 2, 3 };
		for (int slot = 0; slot < paletteSlots; slot++)
			EXPECT_EQ(palette.colours[slot], slot == colour.slot ? chosen : defaults.colours[slot])
			    << colour.option << " " << slot;
	}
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
		std::string message;   // the first line; the usage text follows when it ends in "+"
	};
	const std::string data = examplePath("two-worlds.dat"), sector = fixture("sector/edges.sec");
	const Bad cases[] = {
		{ { "-o", "map.jpg", data }, "hxm-print: map.jpg: unknown output format; the name must end in .pdf, .svg or .png\n" },
		{ { "-o", "map", data }, "hxm-print: map: unknown output format; the name must end in .pdf, .svg or .png\n" },
		{ { "-r", "9", "-o", "m.png", data }, "hxm-print: 9: not a resolution from 10 to 2400 dpi\n" },
		{ { "-r2401", data }, "hxm-print: 2401: not a resolution from 10 to 2400 dpi\n" },
		{ { "-r", "300dpi", data }, "hxm-print: 300dpi: not a resolution from 10 to 2400 dpi\n" },
		{ { "-P", "a6", data }, "hxm-print: a6: unknown page; use a5 to a0, letter, legal, tabloid, WxHmm or fit\n" },
		{ { "-P", "20x100mm", data }, "hxm-print: 20x100mm: unknown page; use a5 to a0, letter, legal, tabloid, WxHmm or fit\n" },
		{ { "-P", "100x100", data }, "hxm-print: 100x100: unknown page; use a5 to a0, letter, legal, tabloid, WxHmm or fit\n" },
		{ { "nosuch.dat" }, "hxm-print: Cannot open nosuch.dat: No such file or directory\n" },
		{ { "" }, "hxm-print: Cannot open \"\": No such file or directory\n" },
		{ { "-z", data }, "hxm-print: Unrecognized flag '-z'\n+" },
		{ { "-bwx", data }, "hxm-print: Unrecognized flag '-bwx'\n+" },
		{ { data, "-o" }, "hxm-print: No parameter supplied for argument '-o'\n+" },
		{ { "a.dat", "-" }, "hxm-print: No support for multiple data files (a.dat and -)\n+" },
		{ { "-N", "-A" }, "+" },
		{ {}, "+" },
		{ { "-a", "-o", "atlas.png", sector }, "hxm-print: an atlas (-a) is a PDF; the output must end in .pdf\n" },
		{ { "-a", "-o", "atlas.svg", sector }, "hxm-print: an atlas (-a) is a PDF; the output must end in .pdf\n" },
		{ { "-s", "C", data }, "hxm-print: " + data + " is a subsector file; -s is for sector files\n" },
		{ { "-q", "beta", data }, "hxm-print: " + data + " is a subsector file; -q is for sector files\n" },
		{ { "-a", data }, "hxm-print: " + data + " is a subsector file; -a is for sector files\n" },
		{ { "-m", "x.xml", data }, "hxm-print: " + data + " is a subsector file; -m is for sector files\n" },
		{ { "-s", "C", "-q", "beta", sector }, "hxm-print: -s, -q and -a each choose what is drawn; give one of them\n" },
		{ { "-a", "-sC", sector }, "hxm-print: -s, -q and -a each choose what is drawn; give one of them\n" },
		{ { "-s", "Q", sector }, "hxm-print: no subsector \"Q\"; the subsectors are A to P\n" },
		{ { "-s", "AB", sector }, "hxm-print: no subsector \"AB\"; the subsectors are A to P\n" },
		{ { "-q", "epsilon", sector },
		  "hxm-print: no quadrant \"epsilon\"; the quadrants are alpha, beta, gamma and delta\n" },
		{ { "-S", "colour", data }, "hxm-print: no style \"colour\"; the styles are classic, atlas, poster and handout\n" },
		{ { "-Satlas", "-n", "hex", sector }, "hxm-print: no numbering \"hex\"; use subsector or sector\n" },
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
// --help writes the usage that a bad command line gets on standard error,
// on standard output; --version the name and the project's version.
TEST(PrintCommandLine, HelpAndVersion)
{
	TempDir dir;
	for (const char *option : { "--help", "--version" }) {
		std::string command = "cd " + dir.path + " && bash -c 'exec -a hxm-print " HXM_PRINT_BINARY " " + option +
		                      "' >out 2>errors";
		EXPECT_EQ(std::system(command.c_str()), 0) << option;
		std::string out = readFile(dir.path + "/out");
		EXPECT_EQ(readFile(dir.path + "/errors"), "") << option;
		if (std::string(option) == "--version")
			EXPECT_EQ(out, std::string("hxm-print ") + HXM_VERSION + "\n");
		else {
			EXPECT_EQ(out, runPrint({}, dir.path).errors);
			EXPECT_NE(out.find("\n       hxm-print --help | --version\n"), std::string::npos) << out;
		}
	}
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "errors", "out" }));
}


// Names and option values with control characters (ESC, BEL, CSI as a
// byte and as UTF-8) are quoted with them escaped, and a title's go into
// the PDF's properties and text escaped: before, each went out raw.
TEST(PrintCommandLine, ControlCharactersAreQuotedEscaped)
{
	TempDir dir;
	const std::string title = "\x1b]0;T\x07", csi = "\x9b" "2J\xc2\x9b", data = examplePath("two-worlds.dat"),
	                  sector = fixture("sector/edges.sec"), shownTitle = "\\x1b]0;T\\x07", shownCsi = "\\x9b2J\\x9b";
	struct Quoted {
		std::vector<std::string> args;
		std::string errors;
	};
	const Quoted cases[] = {
		{ { "-o", title + ".jpg", data }, "hxm-print: " + shownTitle + ".jpg: unknown output format" },
		{ { "-r", csi, data }, "hxm-print: " + shownCsi + ": not a resolution" },
		{ { "-P", title, data }, "hxm-print: " + shownTitle + ": unknown page" },
		{ { "-s", title, sector }, "hxm-print: no subsector \"" + shownTitle + "\"" },
		{ { "-q", csi, sector }, "hxm-print: no quadrant \"" + shownCsi + "\"" },
		{ { "-" + title, data }, "hxm-print: Unrecognized flag '-" + shownTitle + "'\n" },
		{ { data, "-fg" + csi, "-r" }, "hxm-print: No parameter supplied for argument '-r'\n" },
		{ { data, csi }, "hxm-print: No support for multiple data files (" + data + " and " + shownCsi + ")\n" },
		{ { "-s", "C", title }, "hxm-print: Cannot open " + shownTitle },
		{ { "-o", "m.png", "-r10", "-fg", title, "-bg", csi, data },
		  "hxm-print: " + shownCsi + " - no such color in database\n\tusing default value\n"
		  "hxm-print: " + shownTitle + " - not in color database...using black instead\n" },
		{ { "-o", "missing/" + title + ".pdf", data }, "hxm-print: Cannot write missing/" + shownTitle + ".pdf: " },
	};
	for (const Quoted &c : cases) {
		PrintRun run = runPrint(c.args, dir.path);
		EXPECT_EQ(run.errors.substr(0, c.errors.size()), c.errors);
		EXPECT_EQ(run.errors.find_first_of("\x1b\x07\x9b"), std::string::npos) << run.errors;
	}
	writeFile(dir.path + "/t.dat", "@ Esc" + title + "Title\n" + readFile(data).substr(readFile(data).find('\n') + 1));
	ASSERT_EQ(runPrint({ "t.dat" }, dir.path).status, 0);
	std::string info = commandOutput("pdfinfo " + dir.path + "/t.pdf"),
	            text = commandOutput("pdftotext " + dir.path + "/t.pdf -");
	EXPECT_NE(info.find("Esc" + shownTitle + "Title"), std::string::npos) << info;
	EXPECT_NE(text.find("Esc" + shownTitle + "Title"), std::string::npos) << text;
	EXPECT_EQ((info + text).find_first_of("\x1b\x07"), std::string::npos);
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

// Standard input is kept in a temporary file to be read twice; input that
// never ends is refused at a bound instead of filling the disk.
TEST(PrintCommandLine, EndlessStandardInputIsRefused)
{
	TempDir dir, scratch;
	std::string input = scratch.path + "/stdin";
	writeFile(input, "");
	ASSERT_EQ(truncate(input.c_str(), (off_t(64) << 20) + 1), 0);
	pid_t pid = startPrint({ "-" }, dir.path, scratch.path + "/stderr", input);
	EXPECT_EQ(waitForExit(pid, 60000), 1);
	EXPECT_EQ(readFile(scratch.path + "/stderr"), "hxm-print: Cannot read stdin: File too large\n");
	EXPECT_TRUE(filesIn(dir.path).empty());
}

// ---- the data file: read once, never replaced

// An output that is the input, by its name, a link or standard input, is
// refused before anything is read: before, the input was read as a map
// and replaced with an empty one.
TEST(PrintInput, AnOutputOntoItsInputIsRefused)
{
	TempDir dir, scratch;
	const std::string precious = "%PDF-1.5 not a map\n";
	for (const char *name : { "precious.pdf", "x.png" })
		writeFile(dir.path + "/" + name, precious);
	ASSERT_EQ(symlink("x.png", (dir.path + "/soft.png").c_str()), 0);
	ASSERT_EQ(link((dir.path + "/x.png").c_str(), (dir.path + "/hard.png").c_str()), 0);
	struct Refused {
		std::vector<std::string> args;
		std::string input;   // named in the message
	};
	const Refused cases[] = {
		{ { "precious.pdf" }, "precious.pdf" }, { { "-o", "x.png", "x.png" }, "x.png" },
		{ { "-o", "soft.png", "x.png" }, "x.png" }, { { "-o", "x.png", "soft.png" }, "soft.png" },
		{ { "-o", "hard.png", "./x.png" }, "./x.png" },
	};
	for (const Refused &c : cases) {
		PrintRun run = runPrint(c.args, dir.path);
		EXPECT_EQ(run.status, 1);
		EXPECT_EQ(run.errors, "hxm-print: " + c.input + ": input file is output file\n");
	}
	pid_t pid = startPrint({ "-o", "x.png", "-" }, dir.path, scratch.path + "/stderr", dir.path + "/x.png");
	EXPECT_EQ(waitForExit(pid, 60000), 1);
	EXPECT_EQ(readFile(scratch.path + "/stderr"), "hxm-print: stdin: input file is output file\n");
	EXPECT_EQ(readFile(dir.path + "/precious.pdf"), precious);
	EXPECT_EQ(readFile(dir.path + "/x.png"), precious);
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "hard.png", "precious.pdf", "soft.png", "x.png" }));
}

// An empty input draws an empty grid into a new file, but replaces no
// existing file with it.
TEST(PrintInput, AnEmptyInputReplacesNoFile)
{
	TempDir dir;
	const std::string earlier = "%PDF-1.5 an earlier map\n";
	writeFile(dir.path + "/empty.dat", "");
	writeFile(dir.path + "/kept.pdf", earlier);
	PrintRun refused = runPrint({ "-o", "kept.pdf", "empty.dat" }, dir.path);
	EXPECT_EQ(refused.status, 1);
	EXPECT_EQ(refused.errors, "hxm-print: empty.dat holds no map; kept.pdf is not replaced\n");
	EXPECT_EQ(readFile(dir.path + "/kept.pdf"), earlier);
	PrintRun drawn = runPrint({ "-o", "new.pdf", "empty.dat" }, dir.path);
	EXPECT_EQ(drawn.status, 0) << drawn.errors;
	EXPECT_EQ(readFile(dir.path + "/new.pdf").compare(0, 5, "%PDF-"), 0);
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "empty.dat", "kept.pdf", "new.pdf" }));
}

// A FIFO and a pipe (bash's <(...)) are read once, into memory: before, a
// FIFO was opened twice and hung, and a pipe was read empty the second
// time. Each draws what the regular file draws; an empty folder says what
// it lacks.
TEST(PrintInput, AFifoOrAPipeIsReadOnce)
{
	TempDir dir;
	const std::string sector = fixture("sector/edges.sec"), subsector = examplePath("two-worlds.dat");
	ASSERT_EQ(mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
	ASSERT_EQ(runPrint({ "-s", "C", "-r10", "-o", "sector.png", sector }, dir.path).status, 0);
	ASSERT_EQ(runPrint({ "-r10", "-o", "subsector.png", subsector }, dir.path).status, 0);
	struct Read {
		std::string command, same;
	};
	const Read cases[] = {
		{ "timeout 20 cat " + sector + " >fifo & " HXM_PRINT_BINARY " -s C -r10 -o out.png fifo", "sector.png" },
		{ "timeout 20 cat " + subsector + " >fifo & " HXM_PRINT_BINARY " -r10 -o out.png fifo", "subsector.png" },
		{ HXM_PRINT_BINARY " -s C -r10 -o out.png <(cat " + sector + ")", "sector.png" },
		{ HXM_PRINT_BINARY " -r10 -o out.png <(" HXM_SECTOR_BINARY " -s C " + sector + " 2>/dev/null)",
		  "sector.png" },
	};
	for (const Read &c : cases) {
		std::string command = "cd " + dir.path + " && timeout 20 bash -c '" + c.command + "' 2>errors";
		EXPECT_EQ(system(command.c_str()), 0) << c.command << ": " << readFile(dir.path + "/errors");
		EXPECT_TRUE(readFile(dir.path + "/out.png") == readFile(dir.path + "/" + c.same)) << c.command;
		unlink((dir.path + "/out.png").c_str());
	}
	std::filesystem::create_directory(dir.path + "/maps");
	PrintRun run = runPrint({ "maps" }, dir.path);
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.errors, "hxm-print: maps holds no subsector files: name them by their letter, A.dat to P.dat, "
	                      "or with a name after it, as C-Regina.dat\n");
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
	// A file size limit of 20 KiB: the PDF and the PNG of the full map are larger.
	writeFile(dir.path + "/map.png", "earlier");
	for (const char *output : { "map.pdf", "map.png" }) {
		TempDir scratch;
		std::string command = "cd " + dir.path + " && ulimit -f 40 && " HXM_PRINT_BINARY " -o " + output + " " +
		                      data + " 2>" + scratch.path + "/errors";
		int status = system(command.c_str());
		EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
		EXPECT_EQ(readFile(scratch.path + "/errors"),
		          HXM_PRINT_BINARY ": Cannot write " + std::string(output) + ": File too large\n");
		EXPECT_EQ(readFile(dir.path + "/" + output), "earlier");
	}
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "folder.png", "map.pdf", "map.png" }));
}

// Names of 249 to 255 bytes, the longest a folder takes, are written:
// before, the temporary name 7 bytes longer failed as too long.
TEST(PrintFailures, TheLongestNamesAreWritten)
{
	TempDir dir;
	for (size_t length : { 249, 255 }) {
		std::string name = std::string(length - 4, 'n') + ".png";
		PrintRun run = runPrint({ "-r10", "-o", name, examplePath("two-worlds.dat") }, dir.path);
		EXPECT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{ name });
		EXPECT_EQ(readFile(dir.path + "/" + name).compare(1, 3, "PNG"), 0);
		unlink((dir.path + "/" + name).c_str());
	}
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
		ASSERT_GT(pid, 0);
		EXPECT_TRUE(waitUntil([&] { return filesIn(dir.path).size() == 2; }, 10000));
		// The PNG's compressing thread blocks the signal, so its handler runs on
		// the drawing thread, which blocks it too until that thread has started.
		std::string tasks = "/proc/" + std::to_string(pid) + "/task", masks;
		auto eachAsMeant = [&] {
			std::vector<std::string> all = filesIn(tasks);
			int meant = all.size() == 2;
			masks = "";
			for (const std::string &task : all) {
				std::smatch blocked;
				std::string status = readFile(tasks + "/" + task + "/status");
				if (!std::regex_search(status, blocked, std::regex("SigBlk:\\s*([0-9a-f]+)")))
					return 0;
				bool blocks = std::stoull(blocked[1], nullptr, 16) >> (signal - 1) & 1;
				meant = meant && blocks == (task != std::to_string(pid));
				masks += "thread " + task + (blocks ? " blocks it\n" : " takes it\n");
			}
			return meant;
		};
		EXPECT_TRUE(waitUntil(eachAsMeant, 10000)) << masks;
		kill(pid, signal);
		EXPECT_EQ(waitForExit(pid, 30000), 1);
		EXPECT_EQ(readFile(scratch.path + "/stderr"), "hxm-print: Cannot write map.png: Interrupted system call\n");
		EXPECT_EQ(readFile(dir.path + "/map.png"), "earlier");
		EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{ "map.png" });
	}
}

// ---- sector files

std::string sectorFixture(const std::string &name)
{
	return fixture("sector/" + name);
}

const uint32_t routeBlue = 0x191970, borderGrey = 0x778899;   // MidnightBlue, LightSlateGrey

// hxm-print says what hxm-sector says of the same input, for one subsector
// and for the atlas: the caps of routes and border sides, the counts of
// remarks dropped and allegiances cut. Before, it dropped all but the
// messages of the lines and the unshown counts.
TEST(PrintSector, SaysWhatHxmSectorSays)
{
	TempDir dir;
	std::string sector = "Corvel        1703 C544755-7  A Ag Ni Ga Xx      310 Imperial\n", metadata = "<Sector><Borders>";
	for (int i = 0; i < 81; i++)
		sector += "$1703 1804 0 0\n";
	for (int column = 17; column <= 24; column++)
		for (int row = 1; row <= 9; row += 2)
			metadata += "<Border>" + std::to_string(column) + (row < 10 ? "0" : "") + std::to_string(row) + "</Border>";
	writeFile(dir.path + "/full.sec", sector);
	writeFile(dir.path + "/full.xml", metadata + "</Borders></Sector>\n");
	const struct {
		std::vector<std::string> print;
		std::string sector;
	} cases[] = {
		{ { "-s", "C", "-r10", "-o", "c.png", "full.sec" }, "-s C full.sec >/dev/null" },
		{ { "-a", "-o", "atlas.pdf", "full.sec" }, "-a maps full.sec" },
	};
	for (const auto &c : cases) {
		std::string command = "cd " + dir.path + " && " HXM_SECTOR_BINARY " " + c.sector + " 2>sector-errors";
		ASSERT_EQ(std::system(command.c_str()), 0) << c.sector;
		std::string said = readFile(dir.path + "/sector-errors");
		EXPECT_NE(said.find("subsector C holds more than 80 routes"), std::string::npos) << said;
		EXPECT_NE(said.find("allegiances cut"), std::string::npos) << said;
		for (size_t at = 0; (at = said.find("hxm-sector: ", at)) != std::string::npos;)
			said.replace(at, 12, "hxm-print: ");
		PrintRun run = runPrint(c.print, dir.path);
		EXPECT_EQ(run.status, 0);
		EXPECT_EQ(run.errors, said) << c.sector;
	}
}

// Nothing read is a failure: one line says what each format found, and no
// file is written. Before, hxm-print drew an empty grid with status 0.
TEST(PrintInput, NothingReadIsAFailure)
{
	TempDir dir;
	writeFile(dir.path + "/plain.txt", "hello\nworld\n");
	writeFile(dir.path + "/nopbg.sec", "Nopbg-and-more 2002 A788899-C Ri\n");
	const std::string unfit = "tab-delimited: no header line with tabs that names Hex and UWP; column-delimited: "
	                          "no line of dashes under a header that names Hex and UWP; classic fixed-column: ";
	const struct {
		std::string file, errors;
	} cases[] = {
		{ "plain.txt", "hxm-print: plain.txt:1: the hex \"    \" is not four digits; write the column 01-08 and the "
		               "row 01-10, as 0304; skipped\n"
		               "hxm-print: plain.txt:2: the hex \"    \" is not four digits; write the column 01-08 and the "
		               "row 01-10, as 0304; skipped\n"
		               "hxm-print: plain.txt does not look like a subsector file: most of its world lines lie on no "
		               "grid position or on a hex already taken; hxm-sector makes one from a whole sector\n"
		               "hxm-print: plain.txt: no world, route or border read; hxm subsector file: no title, world on "
		               "the grid, route or border side; " + unfit + "no line with a hex number, blanks and a UWP\n" },
		{ "nopbg.sec", "hxm-print: nopbg.sec:1: the name runs past column 13 and shifts every field after it; names "
		               "have at most 13 characters; skipped\n"
		               "hxm-print: nopbg.sec: no world, route or border read; hxm subsector file: no title, world on "
		               "the grid, route or border side; " + unfit +
		               "its first world line fit, but no line gave a world (1 lines without a PBG)\n" },
	};
	for (const auto &c : cases) {
		PrintRun run = runPrint({ "-o", "map.png", c.file }, dir.path);
		EXPECT_EQ(run.status, 1) << c.file;
		EXPECT_EQ(run.errors, c.errors) << c.file;
		EXPECT_EQ(access((dir.path + "/map.png").c_str(), F_OK), -1) << c.file;
	}
}

int pixelsOf(const Image &image, uint32_t rgb)
{
	return std::count(image.rgb.begin(), image.rgb.end(), rgb);
}

// hxm-print -s and hxm-sector -s piped into hxm-print draw the same pixels.
TEST(PrintSector, OneSubsectorIsWhatHxmSectorPipedIntoHxmPrintDraws)
{
	const std::string file = sectorFixture("edges.sec");
	for (const char *letter : { "A", "b", "F", "H", "P" }) {
		TempDir dir;
		// In the border colour alone, as the piped file draws its borders.
		PrintRun run = runPrint({ "-bc", "LightSlateGrey", "-s", letter, "-o", "direct.png", file }, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		std::string piped = std::string("'") + HXM_SECTOR_BINARY + "' -s " + letter + " '" + file +
		                    "' 2>/dev/null | (cd '" + dir.path + "' && '" + HXM_PRINT_BINARY +
		                    "' -o piped.png - 2>/dev/null)";
		ASSERT_EQ(std::system(piped.c_str()), 0) << letter;
		Image direct = decodePng(dir.path + "/direct.png"), throughPipe = decodePng(dir.path + "/piped.png");
		ASSERT_EQ(direct.width, 770);
		ASSERT_EQ(direct.height, 1080);
		EXPECT_TRUE(direct.rgb == throughPipe.rgb) << letter;
		EXPECT_EQ(pixelsOf(direct, routeBlue) > 0, letter[0] != 'P') << letter;
	}
}

TEST(PrintSector, TheSectorAndItsQuadrantsOnCanvasesOfTheirOwnSize)
{
	struct CanvasCase {
		std::vector<std::string> options;
		int width, height;
		const char *fitPage;
	};
	const CanvasCase cases[] = {
		{ {}, 2930, 4080, "2197.5 x 3060 pts" },
		{ { "-q", "alpha" }, 1490, 2080, "1117.5 x 1560 pts" },
		{ { "-qDelta" }, 1490, 2080, "1117.5 x 1560 pts" },
	};
	for (const CanvasCase &c : cases) {
		TempDir dir;
		std::vector<std::string> png = c.options, fit = c.options, a4 = c.options;
		png.insert(png.end(), { "-o", "map.png", sectorFixture("edges.sec") });
		fit.insert(fit.end(), { "-P", "fit", "-o", "fit.pdf", sectorFixture("edges.sec") });
		a4.insert(a4.end(), { "-o", "a4.pdf", sectorFixture("edges.sec") });
		for (const auto &args : { png, fit, a4 }) {
			PrintRun run = runPrint(args, dir.path);
			EXPECT_EQ(run.status, 0) << run.errors;
		}
		Image image = decodePng(dir.path + "/map.png");
		EXPECT_EQ(image.width, c.width);
		EXPECT_EQ(image.height, c.height);
		EXPECT_EQ(infoField(commandOutput("pdfinfo " + dir.path + "/fit.pdf"), "Page size"), c.fitPage);
		std::string info = commandOutput("pdfinfo " + dir.path + "/a4.pdf");
		EXPECT_EQ(infoField(info, "Pages"), "1");
		EXPECT_EQ(infoField(info, "Page size"), "595.276 x 841.89 pts (A4)");
		std::string text = commandOutput("pdftotext " + dir.path + "/a4.pdf -");
		EXPECT_NE(text.find(c.options.empty() ? "Seamfold" : "Seamfold, quadrant"), std::string::npos) << text;
		EXPECT_NE(text.find(c.options.empty() || c.options[0] == "-q" ? "Kestrel" : "Holloway"), std::string::npos);
	}
	// Standard input, with the metadata named, draws what the file with its
	// metadata beside it draws.
	TempDir dir;
	EXPECT_EQ(runPrint({ "-o", "file.png", sectorFixture("edges.sec") }, dir.path).status, 0);
	PrintRun run = runPrint({ "-o", "stdin.png", "-m", sectorFixture("edges.xml"), "-" }, dir.path,
	                        readFile(sectorFixture("edges.sec")));
	EXPECT_EQ(run.status, 0) << run.errors;
	EXPECT_TRUE(decodePng(dir.path + "/file.png").rgb == decodePng(dir.path + "/stdin.png").rgb);
	// -N numbers the empty hexes of a canvas by their numbers in the sector:
	// quadrant delta holds columns 17-32, rows 21-40.
	EXPECT_EQ(runPrint({ "-N", "-q", "delta", "-o", "numbers.pdf", sectorFixture("edges.sec") }, dir.path).status, 0);
	std::string numbers = commandOutput("pdftotext " + dir.path + "/numbers.pdf -");
	for (const char *number : { "1721", "3240", "2130" })
		EXPECT_NE(numbers.find(number), std::string::npos) << number;
	EXPECT_EQ(numbers.find("1720"), std::string::npos);
}

// The bookmarks of a PDF: the outline entries' titles, in the order
// written, as cairo writes them: a plain string, or UTF-16 in hex.
std::string fromUtf16Hex(const std::string &hex)
{
	std::string utf8;
	for (size_t i = 4; i + 4 <= hex.size(); i += 4) {
		unsigned unit = std::stoul(hex.substr(i, 4), nullptr, 16);
		if (unit < 0x80)
			utf8 += char(unit);
		else if (unit < 0x800)
			utf8 += { char(0xc0 | unit >> 6), char(0x80 | (unit & 0x3f)) };
		else
			utf8 += { char(0xe0 | unit >> 12), char(0x80 | (unit >> 6 & 0x3f)), char(0x80 | (unit & 0x3f)) };
	}
	return utf8;
}

std::vector<std::string> bookmarks(const std::string &pdf)
{
	std::vector<std::string> titles;
	std::regex title(R"(/Title (?:\(([^()\\]*)\)|<(FEFF[0-9A-F]*)>)\s*/Parent)");
	for (std::sregex_iterator it(pdf.begin(), pdf.end(), title), end; it != end; ++it)
		titles.push_back((*it)[1].matched ? (*it)[1].str() : fromUtf16Hex((*it)[2]));
	return titles;
}

std::string pageText(const std::string &pdf, int page, const std::string &how = "-layout")
{
	std::string number = std::to_string(page);
	return commandOutput("pdftotext " + how + " -f " + number + " -l " + number + " '" + pdf + "' -");
}

// The sector, then each subsector's map and the listing of its worlds; -nL
// leaves the listings out.
TEST(PrintSector, AtlasIsTheSectorThenEachSubsectorsMapAndListingWithFeetAndBookmarks)
{
	TempDir dir;
	PrintRun run = runPrint({ "-a", sectorFixture("edges.sec") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	ASSERT_EQ(runPrint({ "-a", "-nL", "-o", "maps.pdf", sectorFixture("edges.sec") }, dir.path).status, 0);
	for (bool listed : { true, false }) {
		std::string pdf = dir.path + (listed ? "/edges.pdf" : "/maps.pdf");
		std::string info = commandOutput("pdfinfo " + pdf);
		EXPECT_EQ(infoField(info, "Pages"), listed ? "33" : "17");
		EXPECT_EQ(infoField(info, "Title"), "Seamfold");
		std::vector<std::string> expected = { "Seamfold" };
		int step = listed ? 2 : 1;
		for (int index = -1; index < 16; index++) {
			int page = index < 0 ? 1 : 2 + step * index;
			std::string text = pageText(pdf, page);
			std::string letter(1, char('A' + index)), title = page == 1 ? "Seamfold" : "Seamfold, subsector " + letter;
			const char *names[] = { "Alder", "Brack", nullptr, nullptr, "Ember", "Fallow" };
			if (index >= 0 && index < 6 && names[index])
				title = std::string(names[index]) + " (Seamfold)";
			std::string foot = page == 1 ? "Seamfold" : "Subsector " + letter;
			EXPECT_NE(text.find(title), std::string::npos) << page << text;
			std::regex footLine(foot + R"( +)" + std::to_string(page) + R"(\s*$)");
			EXPECT_TRUE(std::regex_search(text, footLine)) << page << text;
			if (page == 1)
				continue;
			expected.push_back(letter + " " + title);
			if (!listed)
				continue;
			std::string listing = pageText(pdf, page + 1);
			EXPECT_NE(listing.find("The worlds of " + title), std::string::npos) << listing;
			std::regex listingFoot(foot + R"(, worlds +)" + std::to_string(page + 1) + R"(\s*$)");
			EXPECT_TRUE(std::regex_search(listing, listingFoot)) << page + 1 << listing;
			expected.push_back(letter + " " + title + ", worlds");
		}
		EXPECT_NE(commandOutput("pdftotext -f 1 -l 1 " + pdf + " -").find("Larkspur"), std::string::npos);
		EXPECT_EQ(bookmarks(readFile(pdf)), expected);
		// Each page's label: what a viewer calls the page.
		std::string bytes = readFile(pdf);
		EXPECT_NE(bytes.find("/PageLabels"), std::string::npos);
		for (const char *label : { "/P (Sector)", "/P (A)", "/P (P)" })
			EXPECT_NE(bytes.find(label), std::string::npos) << label;
		EXPECT_EQ(bytes.find("/P (A worlds)") != std::string::npos, listed);
	}
	// On pages of each map's own size, with a strip below for the foot; a
	// listing on a page as large as its map's.
	EXPECT_EQ(runPrint({ "-a", "-P", "fit", "-o", "fit.pdf", sectorFixture("edges.sec") }, dir.path).status, 0);
	std::string info = commandOutput("pdfinfo -f 1 -l 3 " + dir.path + "/fit.pdf");
	EXPECT_NE(info.find("Page    1 size:  2197.5 x 3088.35 pts"), std::string::npos) << info;
	EXPECT_NE(info.find("Page    2 size:  577.5 x 838.346 pts"), std::string::npos) << info;
	EXPECT_NE(info.find("Page    3 size:  577.5 x 838.346 pts"), std::string::npos) << info;
}

// The heights of the words that pdftotext -bbox finds on a page, in points.
std::vector<double> wordHeights(const std::string &pdf, int page)
{
	std::string boxes = pageText(pdf, page, "-bbox");
	std::vector<double> heights;
	std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)")re");
	for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
		heights.push_back(std::stod((*it)[2]) - std::stod((*it)[1]));
	return heights;
}

// A listing has every field the file has, allegiance codes in full, rows by
// hex though the file has them in another order; 80 worlds with long names
// and remarks wrap and go on onto a second page, still at 6 points or more.
// A column that no world fills (zone, here) is left out.
TEST(PrintSector, ListingsShowEachWorldsFieldsByHexAndGoOnOntoASecondPage)
{
	TempDir dir;
	std::string header = "Hex\tName\tUWP\tBases\tRemarks\tZone\tPBG\tAllegiance\tStars\n";
	writeFile(dir.path + "/small.tsv", header +
	          "0603\tZhenra\tC754331-7\t\tLo Ni Cs\t\t300\tCsZh\tM2 V\n"
	          "0303\tOrrinhold\tA867A98-C\tNS\tAg Ni Cp\t\t102\tCsIm\tG2 V K1 V\n"
	          "0102\tAnvil\tB584623-8\tW\tNi\t\t201\tNaHu\tF7 IV\n");
	std::string full = header;
	const std::string longName = "Anastasia Longfellow-Brightwater", remarks = "Ag Ni Ga Ri Pa Ph Cp (Droyne)3 Sa Mr";
	for (int column = 8; column >= 1; column--)
		for (int row = 1; row <= 10; row++)
			full += "0" + std::to_string(column) + (row < 10 ? "0" : "") + std::to_string(row) + "\t" + longName + "\t" +
			        "A867A98-C\tNS\t" + remarks + " " + remarks + "\tA\t102\tImDd\tG2 V K1 V M3 D M9 V\n";
	writeFile(dir.path + "/full.tsv", full);
	ASSERT_EQ(runPrint({ "-a", "-o", "small.pdf", "small.tsv" }, dir.path).status, 0);
	std::string listing = pageText(dir.path + "/small.pdf", 3);
	std::regex rows("Hex +Name +UWP +Bases +Remarks +PBG +Allegiance +Stars\n"
	                "0102 +Anvil +B584623-8 +W +Ni +201 +NaHu +F7 IV\n"
	                "0303 +Orrinhold +A867A98-C +NS +Ag Ni Cp +102 +CsIm +G2 V K1 V\n"
	                "0603 +Zhenra +C754331-7 +Lo Ni Cs +300 +CsZh +M2 V\n");
	EXPECT_TRUE(std::regex_search(listing, rows)) << listing;

	ASSERT_EQ(runPrint({ "-a", "-o", "full.pdf", "full.tsv" }, dir.path).status, 0);
	std::string pdf = dir.path + "/full.pdf";
	EXPECT_EQ(infoField(commandOutput("pdfinfo " + pdf), "Pages"), "34");
	std::string text = pageText(pdf, 3) + pageText(pdf, 4);
	EXPECT_NE(pageText(pdf, 4).find("Subsector A, worlds"), std::string::npos);
	EXPECT_NE(pageText(pdf, 5).find("Subsector B"), std::string::npos);
	size_t at = 0;
	for (int column = 1; column <= 8; column++)
		for (int row = 1; row <= 10; row++) {
			std::string hex = "0" + std::to_string(column) + (row < 10 ? "0" : "") + std::to_string(row) + " ";
			size_t found = text.find("\n" + hex, at);
			EXPECT_NE(found, std::string::npos) << hex;
			at = found == std::string::npos ? at : found;
		}
	EXPECT_NE(text.find("ImDd"), std::string::npos);
	std::vector<double> heights = wordHeights(pdf, 3);
	ASSERT_FALSE(heights.empty());
	EXPECT_GE(*std::min_element(heights.begin(), heights.end()), 6.0);
}

// Each pixel where a channel of `a` and `b` differs by more than `tolerance`.
std::vector<uint8_t> pixelsApartIn(const Image &a, const Image &b, int tolerance)
{
	std::vector<uint8_t> apart(a.rgb.size());
	for (size_t i = 0; i < a.rgb.size(); i++)
		for (int shift = 0; shift < 24; shift += 8)
			apart[i] |= std::abs(int(a.rgb[i] >> shift & 0xff) - int(b.rgb[i] >> shift & 0xff)) > tolerance;
	return apart;
}

int pixelsApart(const Image &a, const Image &b, int tolerance)
{
	if (a.width != b.width || a.height != b.height)
		return std::max(a.rgb.size(), b.rgb.size());
	std::vector<uint8_t> apart = pixelsApartIn(a, b, tolerance);
	return int(std::count(apart.begin(), apart.end(), 1));
}

// Page `page` of a PDF as pdftoppm draws it with `area` (its resolution and
// the part drawn).
Image rendered(const std::string &pdf, int page, const std::string &area, const std::string &prefix)
{
	std::string number = std::to_string(page);
	commandOutput("pdftoppm -png -singlefile " + area + " -f " + number + " -l " + number + " '" + pdf + "' '" + prefix +
	              "'");
	return decodePng(prefix + ".png");
}

// At most this many pixels of a window of faultWindow x faultWindow differ
// where two drawings of the same page differ in antialiasing alone; a
// subsector's worlds left out or moved by a hex make more than 100 differ.
enum { glyphEdges = 24 };

// The drawings of a subsector's size that a PDF holds.
size_t subsectorDrawings(const std::string &pdf)
{
	std::string bytes = readFile(pdf);
	size_t count = 0;
	for (size_t at = 0; (at = bytes.find("/BBox [ 0 0 770 1080 ]", at)) != std::string::npos; at++)
		count++;
	return count;
}

// The atlas holds the grid of the subsectors' maps once for all of them,
// and, on a page large enough for the sector's worlds in full, each
// subsector's worlds once, as a drawing of its own that its map and the
// sector's page both show (on A4 the sector's page has dots, and each page
// draws its own); the pages stay what -s and the sector's own PDF draw,
// within antialiasing: a few pixels of the edges of glyphs. Before, each
// page drew its grid and worlds anew.
TEST(PrintSector, AtlasPagesShowEachSubsectorsWorldsWrittenOnceAsSAndTheSectorDraw)
{
	TempDir dir;
	ASSERT_EQ(std::system(("'" GENSECTOR "' classic '" + dir.path + "/full.sec' 3").c_str()), 0);
	PrintRun a4 = runPrint({ "-a", "-nL", "-o", "a4.pdf", "full.sec" }, dir.path);
	ASSERT_EQ(a4.status, 0) << a4.errors;
	EXPECT_EQ(subsectorDrawings(dir.path + "/a4.pdf"), 1u);
	// -bw draws zones and icons in the checker; -N adds the numbers of empty hexes.
	const std::vector<std::string> looks[] = { { "-P", "340x480mm" }, { "-P", "340x480mm", "-bw", "-N" } };
	for (const std::vector<std::string> &look : looks) {
		std::string name = look.size() == 2 ? "plain" : look[2].substr(1);
		auto print = [&](std::vector<std::string> args, const std::string &out) {
			args.insert(args.begin(), look.begin(), look.end());
			args.insert(args.end(), { "-o", out, "full.sec" });
			PrintRun run = runPrint(args, dir.path);
			EXPECT_EQ(run.status, 0) << name << run.errors;
		};
		print({ "-a", "-nL" }, "atlas.pdf");
		print({}, "whole.pdf");
		std::string atlas = dir.path + "/atlas.pdf";
		EXPECT_EQ(subsectorDrawings(atlas), 17u) << name;
		// A page of 340 x 480 mm: of a subsector's, all but the top and bottom
		// 20 mm (the title and the foot line) at 100 dpi; of the sector's, at
		// 200 dpi, 2 inches square at the middle, where F, G, J and K meet.
		const std::string subsectorArea = "-r 100 -x 0 -y 79 -W 1339 -H 1732",
		                  sectorArea = "-r 200 -x 1139 -y 1690 -W 400 -H 400";
		const struct {
			int page;
			std::string reference;   // the PDF that draws it alone
			std::vector<std::string> args;
			const std::string &area;
		} pages[] = {
			{ 1, "whole.pdf", {}, sectorArea },
			{ 2, "A.pdf", { "-s", "A" }, subsectorArea },
			{ 8, "G.pdf", { "-s", "G" }, subsectorArea },
		};
		for (const auto &p : pages) {
			if (!p.args.empty())
				print(p.args, p.reference);
			// The checker of -bw, a pixel a unit on the sector's page, comes
			// out in a pattern of its own at each drawing.
			if (p.page == 1 && name == "bw")
				continue;
			Image drawn = rendered(atlas, p.page, p.area, dir.path + "/page");
			Image alone = rendered(dir.path + "/" + p.reference, 1, p.area, dir.path + "/alone");
			ASSERT_GT(drawn.rgb.size(), 0u) << name << " page " << p.page;
			ASSERT_EQ(drawn.width, alone.width);
			ASSERT_EQ(drawn.height, alone.height);
			Disagreement worst = worstWindow(pixelsApartIn(drawn, alone, 96), drawn.width, drawn.height);
			EXPECT_LE(worst.worst, glyphEdges) << name << " page " << p.page << " at (" << worst.x << ", " << worst.y
			                                   << ")";
		}
	}
}

// ---- routes and borders across subsector edges

// The sector canvas of a fixture as hxm-print builds it, in this process.
struct SectorInProcess {
	Sector sector;
	SectorMap map;
	InProcess drawn;
};

void loadSectorInProcess(SectorInProcess *p, const std::string &file, const SectorWindow &window)
{
	p->sector = Sector();
	FILE *silence = fopen("/dev/null", "w");
	Diagnostics quiet(silence);
	ASSERT_TRUE(loadSector(sectorFixture(file), nullptr, p->sector, quiet));
	fclose(silence);
	ASSERT_TRUE(fillSectorMap(p->sector, &p->map));
	buildSectorScene(p->map, window, "Seamfold", allLabelsShown, &p->drawn.scene);
	ColourChoices none;
	p->drawn.palette = resolvePalette(none, styles[0], false, "test");
	std::string error;
	ASSERT_TRUE(p->drawn.fonts.load(&error)) << error;
}

std::vector<BorderSegment> segmentsIn(const Scene &scene, PaletteSlot color)
{
	std::vector<BorderSegment> segments;
	for (int i = 0; i < scene.figureCount; i++) {
		const Figure &f = scene.figures[i];
		if (f.kind == lineSegments && f.color == color)
			segments.insert(segments.end(), scene.segments + f.first, scene.segments + f.first + f.count);
	}
	return segments;
}

HexPoint centreOnCanvas(int column, int row, const SectorWindow &window)
{
	HexPoint anchor = anchorPoint(column - 8 * window.left, row - 10 * window.top);
	return { anchor.x, int16_t(anchor.y + mapYOffset) };
}

bool joins(const BorderSegment &s, HexPoint a, HexPoint b)
{
	return (s.x1 == a.x && s.y1 == a.y && s.x2 == b.x && s.y2 == b.y) ||
	       (s.x1 == b.x && s.y1 == b.y && s.x2 == a.x && s.y2 == a.y);
}

// Each route of the sector is one line from centre to centre, and there
// are no other route lines: a route cut at a subsector edge shows as two.
std::string routeFaults(const Scene &scene, const SectorMap &map, const SectorWindow &window)
{
	std::vector<BorderSegment> drawn = segmentsIn(scene, xboat);
	std::string found;
	if (drawn.size() != size_t(map.routeCount))
		found += std::to_string(drawn.size()) + " route lines for " + std::to_string(map.routeCount) + " routes; ";
	for (int i = 0; i < map.routeCount; i++) {
		const SectorRouteLine &r = map.routes[i];
		HexPoint a = centreOnCanvas(r.fromColumn, r.fromRow, window), b = centreOnCanvas(r.toColumn, r.toRow, window);
		if (std::count_if(drawn.begin(), drawn.end(), [&](const BorderSegment &s) { return joins(s, a, b); }) != 1)
			found += "route " + std::to_string(i) + " is not one line; ";
	}
	return found;
}

// Each border segment once, and every border closed: at each point where
// sides meet an even number of them meet, so a side left out leaves two
// odd points. A border that runs on beyond the canvas ends on its frame.
std::string borderFaults(const Scene &scene)
{
	auto onFrame = [&](int x, int y) { return x == 10 || x == scene.width - 10 || y == 26 || y == scene.height - 4; };
	std::map<std::pair<int, int>, int> ends;
	std::map<std::tuple<int, int, int, int>, int> times;
	std::string found;
	for (const BorderSegment &s : segmentsIn(scene, border)) {
		ends[{ s.x1, s.y1 }]++;
		ends[{ s.x2, s.y2 }]++;
		auto key = std::make_pair(s.x1, s.y1) < std::make_pair(s.x2, s.y2) ? std::make_tuple(s.x1, s.y1, s.x2, s.y2)
		                                                                    : std::make_tuple(s.x2, s.y2, s.x1, s.y1);
		if (++times[{ std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key) }] == 2)
			found += "a side drawn twice at " + std::to_string(s.x1) + "," + std::to_string(s.y1) + "; ";
	}
	for (const auto &end : ends)
		if (end.second % 2 && !onFrame(end.first.first, end.first.second))
			found += "a border ends at " + std::to_string(end.first.first) + "," + std::to_string(end.first.second) + "; ";
	return found;
}

// The pixels where a break would show: each route where it crosses a
// subsector boundary, and within 20 units of it, and the middle of each
// border side, at 96 dpi.
struct EdgeFigures {
	std::vector<BorderSegment> routes, borders;
};

EdgeFigures edgeFigures(const Scene &scene)
{
	return { segmentsIn(scene, xboat), segmentsIn(scene, border) };
}

std::string pixelFaults(const Image &image, const EdgeFigures &figures, const SectorWindow &window)
{
	std::string found;
	auto at = [&](double x, double y) { return image.at(int(std::lround(x)), int(std::lround(y))); };
	// A thin line of the grid or a boundary crosses a route: one pixel
	// beside it shows the route.
	auto routeNear = [&](double x, double y) {
		for (int dy = -1; dy <= 1; dy++)
			for (int dx = -1; dx <= 1; dx++)
				if (at(x + dx, y + dy) == routeBlue)
					return true;
		return false;
	};
	// Where route s crosses the line where its x (or y) is `line`, and 20
	// units either way.
	auto probeCrossing = [&](const BorderSegment &s, bool across, double line) {
		double from = across ? s.x1 : s.y1, to = across ? s.x2 : s.y2;
		if ((from - line) * (to - line) >= 0)
			return;
		for (double d = -20; d <= 20; d += 4) {
			double t = (line + d - from) / (to - from);
			if (!routeNear(s.x1 + t * (s.x2 - s.x1), s.y1 + t * (s.y2 - s.y1)))
				found += std::string("a route broken near ") + (across ? "x " : "y ") + std::to_string(int(line + d)) + "; ";
		}
	};
	for (const BorderSegment &s : figures.routes) {
		for (int k = 1; k < window.across; k++)
			probeCrossing(s, true, 25 + 720 * k);
		for (int k = 1; k < window.down; k++)
			probeCrossing(s, false, 51 + 1000 * k);
	}
	for (const BorderSegment &s : figures.borders)
		if (at((s.x1 + s.x2) / 2.0, (s.y1 + s.y2) / 2.0) != borderGrey)
			found += "a border side missing at " + std::to_string(s.x1) + "," + std::to_string(s.y1) + "; ";
	return found;
}

SectorInProcess edgesInProcess;

// Every kind of edge: left-right (A-B), top-bottom (A-E), the corner of A,
// B, E and F, the middle of the sector (F, G, J, K), and out of the sector
// to the right and below; borders around two such corners and along the
// sector's right edge.
TEST(PrintSectorEdges, RoutesAndBordersRunOnAcrossEverySubsectorEdge)
{
	const SectorWindow windows[] = { wholeSector, quadrantWindow(0), quadrantWindow(3) };
	for (const SectorWindow &window : windows) {
		SectorInProcess &p = edgesInProcess;
		loadSectorInProcess(&p, "edges.sec", window);
		EXPECT_EQ(p.map.routeCount, 6);
		EXPECT_GT(segmentsIn(p.drawn.scene, border).size(), 4u);
		if (window.across == 4) {
			EXPECT_EQ(routeFaults(p.drawn.scene, p.map, window), "");
		}
		EXPECT_EQ(borderFaults(p.drawn.scene), "") << window.left << window.top;
		// What the program writes, probed where the scene puts the figures.
		TempDir dir;
		std::vector<std::string> args = { "-bc", "LightSlateGrey", "-o", "map.png", sectorFixture("edges.sec") };
		if (window.across == 2)
			args.insert(args.begin(), { "-q", window.left ? "delta" : "alpha" });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		Image written = decodePng(dir.path + "/map.png");
		ASSERT_EQ(written.width, p.drawn.scene.width);
		EXPECT_EQ(pixelFaults(written, edgeFigures(p.drawn.scene), window), "") << window.left << window.top;
	}
}

// ---- polities

// Where the scene draws the middle of side `side` of sector hex (column,
// row), 0-based, on a canvas whose top-left hex is (left, top).
// A black border is drawn in the checker: that pixel is `checkered`.
const uint32_t checkered = 1;

uint32_t sideMiddle(const Image &image, int column, int row, int side)
{
	BorderSegment s = sideSegment(column, row, side);
	int x = (s.x1 + s.x2) / 2, y = (s.y1 + s.y2) / 2;
	uint32_t pixel = image.at(x, y);
	bool checker = (pixel == 0 || pixel == 0xffffff) && (pixel ^ image.at(x + 1, y)) == 0xffffff;
	return checker ? checkered : pixel;
}

// Each region's border in its colour: the border's own, else the
// stylesheet's for its allegiance, else a fixed one for its code (the same
// for two regions of one code); a region without an allegiance, and every
// region under -bc or -bw, in the border colour alone.
TEST(PrintPolities, BordersInTheirPolitiesColours)
{
	const std::string file = sectorFixture("polities.sec");
	struct ColourCase {
		std::vector<std::string> options;
		uint32_t own, styled, unallied;   // regions 1, 2 and 5; 0: the fixed colour of region 3
	};
	const ColourCase cases[] = {
		{ {}, 0xc02020, 0x6020a0, borderGrey },
		{ { "-bc", "red" }, 0xff0000, 0xff0000, 0xff0000 },
		{ { "-bw" }, checkered, checkered, checkered },
	};
	for (const ColourCase &c : cases) {
		TempDir dir;
		std::vector<std::string> args = c.options;
		args.insert(args.end(), { "-o", "map.png", file });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		Image image = decodePng(dir.path + "/map.png");
		ASSERT_FALSE(image.rgb.empty());
		std::string options = testing::PrintToString(c.options);
		uint32_t fixed = sideMiddle(image, 2, 11, 0);
		if (c.options.empty()) {
			EXPECT_NE(fixed, borderGrey);
			EXPECT_NE(fixed, 0xffffffu);
		} else
			EXPECT_EQ(fixed, c.unallied) << options;
		EXPECT_EQ(sideMiddle(image, 2, 1, 0), c.own) << options;
		EXPECT_EQ(sideMiddle(image, 12, 1, 0), c.styled) << options;
		EXPECT_EQ(sideMiddle(image, 12, 11, 0), fixed) << options;
		EXPECT_EQ(sideMiddle(image, 22, 11, 0), c.unallied) << options;
	}
}

// -F tints each region under the hexes; a subsector page shows its part of
// the regions as the sector does; the names are text of the page.
TEST(PrintPolities, FillsAndNamesOnEveryView)
{
	const std::string file = sectorFixture("polities.sec");
	TempDir dir;
	PrintRun run = runPrint({ "-F", "-o", "sector.png", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	Image sector = decodePng(dir.path + "/sector.png");
	ASSERT_FALSE(sector.rgb.empty());
	HexPoint inside = anchorPoint(1, 3), outside = anchorPoint(6, 3);
	EXPECT_EQ(sector.at(inside.x, inside.y + mapYOffset), 0xefc7c7u);   // a quarter of #c02020 on white
	EXPECT_EQ(sector.at(outside.x, outside.y + mapYOffset), 0xffffffu);
	run = runPrint({ "-F", "-s", "A", "-o", "a.png", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	Image page = decodePng(dir.path + "/a.png");
	ASSERT_FALSE(page.rgb.empty());
	EXPECT_EQ(page.at(inside.x, inside.y + mapYOffset), 0xefc7c7u);
	EXPECT_EQ(sideMiddle(page, 2, 1, 0), 0xc02020u);
	run = runPrint({ "-o", "map.pdf", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	std::string text = commandOutput("pdftotext " + dir.path + "/map.pdf -");
	for (const char *name : { "Orrin Compact", "Vossine League", "Drift Wastes" })
		EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
	run = runPrint({ "-s", "A", "-o", "a.pdf", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	text = commandOutput("pdftotext " + dir.path + "/a.pdf -");
	EXPECT_NE(text.find("Orrin Compact"), std::string::npos) << text;
	EXPECT_EQ(text.find("Vossine League"), std::string::npos) << text;   // its region lies in B
}

// Whether pixel a is lighter than b in each of red, green and blue.
static bool lighterEverywhere(uint32_t a, uint32_t b)
{
	return std::all_of(std::begin({ 0, 8, 16 }), std::end({ 0, 8, 16 }), [&](int shift) {
		return (a >> shift & 0xff) > (b >> shift & 0xff);
	});
}

// Under -F the boxes that image text and icons fill show the tint where
// they lie in a region: no pixel that the region's tint covers without its
// labels is the background with them, nor lighter than the tint, as the
// background would leave it along the edges of a box across a region's
// edge.
TEST(PrintPolities, LabelsKeepTheTintUnderThem)
{
	SectorInProcess p;
	loadSectorInProcess(&p, "polities.sec", { 0, 0, 2, 1 });
	buildSectorScene(p.map, { 0, 0, 2, 1 }, "Seamfold", allLabelsShown, &p.drawn.scene, nullptr, 0,
	                 { 1, 1, 1, 0, solidZones });
	std::set<uint32_t> tints;
	for (int i = 0; i < p.drawn.scene.figureCount; i++) {
		Rgb tint;
		const Figure &figure = p.drawn.scene.figures[i];
		if (figure.kind == filledHexes && figureColour(p.drawn.scene, p.drawn.palette, figure, &tint))
			tints.insert(uint32_t(tint.red) << 16 | tint.green << 8 | tint.blue);
	}
	ASSERT_FALSE(tints.empty());
	// One label more, across a region's edge: on the right corner of a tinted
	// hex whose neighbours on the right (90 across, 50 up or down) lie in no
	// region.
	Scene &scene = p.drawn.scene;
	auto tintedAt = [&](int x, int y) {
		return std::any_of(scene.figures, scene.figures + scene.figureCount, [&](const Figure &f) {
			return f.kind == filledHexes && std::any_of(scene.hexes + f.first, scene.hexes + f.first + f.count,
			                                            [&](HexPoint h) { return h.x == x && h.y == y; });
		});
	};
	const Figure *label = std::find_if(scene.figures, scene.figures + scene.figureCount, [](const Figure &f) {
		return f.kind == textRun && penRow(f.pen).imageText && f.count > 3;
	});
	const HexPoint *edge = std::find_if(scene.hexes, scene.hexes + scene.hexCount, [&](HexPoint h) {
		return !tintedAt(h.x + 90, h.y - 50) && !tintedAt(h.x + 90, h.y + 50);
	});
	ASSERT_NE(label, scene.figures + scene.figureCount);
	ASSERT_NE(edge, scene.hexes + scene.hexCount);
	ASSERT_LT(scene.figureCount, int(sceneFigures));
	Figure across = *label;
	across.align = centredOnX;
	across.x = edge->x + 90;
	across.y = edge->y + 55;
	scene.figures[scene.figureCount++] = across;
	const int dpis[] = { screenDpi, 300 };
	std::vector<Image> labelled;
	for (int dpi : dpis)
		labelled.push_back(drawInProcess(p.drawn, dpi));
	scene.figureCount = int(std::remove_if(scene.figures, scene.figures + scene.figureCount, [](const Figure &f) {
		return f.kind == textRun || f.kind == iconFigure;
	}) - scene.figures);
	for (size_t d = 0; d < labelled.size(); d++) {
		int dpi = dpis[d];
		Image unlabelled = drawInProcess(p.drawn, dpi);
		ASSERT_EQ(labelled[d].rgb.size(), unlabelled.rgb.size());
		int tinted = 0, punched = 0, labels = 0;
		for (size_t i = 0; i < unlabelled.rgb.size(); i++) {
			if (!tints.count(unlabelled.rgb[i]))
				continue;
			tinted++;
			labels += labelled[d].rgb[i] != unlabelled.rgb[i];
			punched += lighterEverywhere(labelled[d].rgb[i], unlabelled.rgb[i]);
		}
		EXPECT_GT(tinted, 0);
		EXPECT_GT(labels, 0) << dpi;   // labels do lie in the regions
		EXPECT_EQ(punched, 0) << dpi;
	}
}

// Codes that two characters would merge (CsIm, CsZh) are shown in full and
// said; others as hxm's files hold them; a capital (Cp) is ringed.
TEST(PrintPolities, MergedCodesInFullAndCapitalsRinged)
{
	const std::string file = sectorFixture("polities.sec");
	TempDir dir;
	// On A0, where the sector's hexes are large enough for their labels.
	PrintRun run = runPrint({ "-P", "a0", "-o", "map.pdf", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_NE(run.errors.find("hxm-print: allegiances CsIm and CsZh are both \"Cs\" in hxm's files; maps of the "
	                          "sector show them in full\n"), std::string::npos) << run.errors;
	std::string text = commandOutput("pdftotext " + dir.path + "/map.pdf -");
	for (const char *code : { "CsIm", "CsZh", "Vo", "Kr" })
		EXPECT_NE(text.find(code), std::string::npos) << code << " in " << text;
	run = runPrint({ "-o", "map.png", file }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	Image image = decodePng(dir.path + "/map.png");
	ASSERT_FALSE(image.rgb.empty());
	// The ring's left edge beside the glyph: Orrinhold (0303) has it, Kerrow (0313) not.
	auto darkest = [&](int column, int row) {
		HexPoint anchor = anchorPoint(column, row);
		int x = anchor.x - 16, y = anchor.y + mapYOffset - 3;
		uint32_t least = 0xffffff;
		for (int dx = -1; dx <= 1; dx++)
			least = std::min(least, image.at(x + dx, y) & 0xff);
		return least;
	};
	EXPECT_LT(darkest(2, 2), 0x40u);
	EXPECT_EQ(darkest(2, 12), 0xffu);
}

// The probes fail for what a map pieced together from subsector maps
// would show: a route in two halves, erased across the boundary by the
// margins; a border side drawn by both subsectors; one drawn by neither.
TEST(PrintSectorEdges, TheProbesCatchABreakOrADoubledLine)
{
	SectorInProcess &p = edgesInProcess;
	loadSectorInProcess(&p, "edges.sec", wholeSector);
	Scene &scene = p.drawn.scene;
	EdgeFigures good = edgeFigures(scene);
	ASSERT_EQ(routeFaults(scene, p.map, wholeSector), "");
	ASSERT_EQ(pixelFaults(drawInProcess(p.drawn), good, wholeSector), "");
	Figure *routes = nthFigure(&scene, lineSegments, xboat, 0);
	ASSERT_TRUE(routes);

	// The first route, A to B, in two halves meeting on the boundary, and a
	// strip of background over the boundary as the margins of two maps.
	BorderSegment whole = scene.segments[routes->first];
	int x = 745, y = whole.y1 + (whole.y2 - whole.y1) * (x - whole.x1) / (whole.x2 - whole.x1);
	scene.segments[routes->first] = { whole.x1, whole.y1, int16_t(x), int16_t(y) };
	scene.segments[scene.segmentCount] = { int16_t(x), int16_t(y), whole.x2, whole.y2 };
	Figure &half = scene.figures[scene.figureCount++];
	half = *routes;
	half.first = scene.segmentCount++;
	half.count = 1;
	EXPECT_NE(routeFaults(scene, p.map, wholeSector), "");
	scene.rectangles[scene.rectangleCount] = { int16_t(x - 15), 0, 30, uint16_t(scene.height) };
	Figure &strip = scene.figures[scene.figureCount++];
	strip = {};
	strip.kind = filledRectangles;
	strip.color = background;
	strip.first = scene.rectangleCount++;
	strip.count = 1;
	EXPECT_NE(pixelFaults(drawInProcess(p.drawn), good, wholeSector).find("a route broken near x"),
	          std::string::npos);

	// A border side twice, then one left out.
	loadSectorInProcess(&p, "edges.sec", wholeSector);
	Figure *borders = nthFigure(&scene, lineSegments, border, 0);
	ASSERT_TRUE(borders);
	ASSERT_EQ(borders->first + borders->count, scene.segmentCount);
	BorderSegment side = scene.segments[borders->first];
	scene.segments[scene.segmentCount++] = { side.x2, side.y2, side.x1, side.y1 };
	borders->count++;
	EXPECT_NE(borderFaults(scene).find("drawn twice"), std::string::npos);
	borders->first += 1;
	borders->count -= 2;
	EXPECT_NE(borderFaults(scene).find("a border ends"), std::string::npos);
	EXPECT_NE(pixelFaults(drawInProcess(p.drawn), good, wholeSector).find("a border side missing"),
	          std::string::npos);
}

// ---- a folder of subsector files as a sector

// The routes either way round and the border sides either side of them,
// each in one form, so that two maps can be compared as sets.
std::set<std::tuple<int, int, int, int>> routeSet(const SectorMap &map)
{
	std::set<std::tuple<int, int, int, int>> routes;
	for (int i = 0; i < map.routeCount; i++) {
		const SectorRouteLine &r = map.routes[i];
		routes.insert(std::min(std::make_tuple(r.fromColumn, r.fromRow, r.toColumn, r.toRow),
		                       std::make_tuple(r.toColumn, r.toRow, r.fromColumn, r.fromRow)));
	}
	return routes;
}

std::set<std::tuple<int, int, int>> sideSet(const SectorMap &map)
{
	std::set<std::tuple<int, int, int>> sides;
	for (int i = 0; i < map.sideCount; i++) {
		const SectorSide &s = map.sides[i];
		int column, row;
		hexAcross(s.column, s.row, s.side, &column, &row);
		sides.insert(std::min(std::make_tuple(int(s.column), int(s.row), int(s.side)),
		                      std::make_tuple(column, row, (s.side + 3) % hexSides)));
	}
	return sides;
}

// The pixels where one image differs from the other by more than
// `tolerance` in a colour component; all of them when the sizes differ.

bool runSector(const std::string &args)
{
	return std::system(("'" HXM_SECTOR_BINARY "' " + args + " 2>/dev/null").c_str()) == 0;
}

// The folder's map and the sector file's, and the file's canvas, whose
// figures say where the folder's picture is probed.
SectorMap fileMap, folderMap;
SectorInProcess fileCanvas;

// hxm-sector -a, then hxm-print -a on the folder: the same pages as of the
// sector file, every world, name, route and border side, on a fixture with
// routes and borders across every kind of edge and on a generated full
// sector (which gives some routes twice: before, a sector file drew those
// twice, darker at their edges).
TEST(PrintFolder, WhatHxmSectorWritesPrintsAsItsSectorFile)
{
	TempDir dir;
	ASSERT_EQ(std::system(("'" GENSECTOR "' tab '" + dir.path + "/reach.sec' 4").c_str()), 0);
	struct FolderCase {
		std::string file, name;
	};
	const FolderCase cases[] = { { sectorFixture("edges.sec"), "Seamfold" }, { dir.path + "/reach.sec", "Benchmark Reach" } };
	for (const FolderCase &c : cases) {
		std::string folder = dir.path + "/" + c.name;
		ASSERT_TRUE(runSector("-a '" + folder + "' '" + c.file + "'")) << c.file;
		// A folder's atlas has no listings: its files keep no more of a world than its map shows.
		// The sector file's polities in the border colour, as the folder has
		// them, so that the legends name none.
		for (const auto &args : { std::vector<std::string>{ "-a", "-nL", "-bc", "LightSlateGrey", "-o", "file.pdf", c.file },
		                          std::vector<std::string>{ "-a", "-o", "folder.pdf", c.name },
		                          // The sector file's polities in the border colour, as the folder has them.
		                          std::vector<std::string>{ "-bc", "LightSlateGrey", "-o", "file.png", c.file },
		                          std::vector<std::string>{ "-o", "folder.png", c.name } }) {
			PrintRun run = runPrint(args, dir.path);
			ASSERT_EQ(run.status, 0) << run.errors;
		}
		std::string filePdf = dir.path + "/file.pdf", folderPdf = dir.path + "/folder.pdf";
		EXPECT_EQ(infoField(commandOutput("pdfinfo '" + folderPdf + "'"), "Pages"), "17");
		std::string text = commandOutput("pdftotext '" + folderPdf + "' -");
		EXPECT_NE(text.find(c.name), std::string::npos);
		// The generated sector's maps show its polities' names and its
		// allegiance codes in full where two would merge, which the folder's
		// files do not hold.
		if (c.name == "Seamfold") {
			EXPECT_EQ(text, commandOutput("pdftotext '" + filePdf + "' -")) << c.file;
		}
		if (c.name == "Seamfold") {
			EXPECT_EQ(bookmarks(readFile(folderPdf)), bookmarks(readFile(filePdf)));
		}

		Sector sector;
		FILE *silence = fopen("/dev/null", "w");
		Diagnostics quiet(silence);
		ASSERT_TRUE(loadSector(c.file, nullptr, sector, quiet));
		ASSERT_TRUE(fillSectorMap(sector, &fileMap));
		std::string name;
		ASSERT_TRUE(readSubsectorFolder(folder, "test", silence, &folderMap, &name));
		fclose(silence);
		EXPECT_EQ(name, c.name);
		for (int i = 0; i < sceneSubsectors; i++) {
			EXPECT_EQ(memcmp(&fileMap.subsectors[i], &folderMap.subsectors[i], sizeof(Subsector)), 0) << i;
			EXPECT_STREQ(fileMap.names[i], folderMap.names[i]) << i;
		}
		EXPECT_GT(fileMap.routeCount, 5);
		EXPECT_GT(fileMap.sideCount, 10);
		EXPECT_EQ(routeSet(fileMap).size(), size_t(fileMap.routeCount)) << "a route drawn twice";
		EXPECT_EQ(folderMap.routeCount, fileMap.routeCount);
		EXPECT_TRUE(routeSet(folderMap) == routeSet(fileMap));
		// A side between two polities is each one's in the sector file's map.
		EXPECT_LE(folderMap.sideCount, fileMap.sideCount);
		EXPECT_TRUE(sideSet(folderMap) == sideSet(fileMap));

		// The pictures: the same but for the smoothing where routes cross,
		// which their order changes; on the fixture, the folder's probed
		// where the sector file's scene draws its routes and borders.
		// The generated sector's capitals are ringed and its merged codes in
		// full on the sector file's map alone.
		Image fromFile = decodePng(dir.path + "/file.png"), fromFolder = decodePng(dir.path + "/folder.png");
		if (c.name == "Seamfold") {
			EXPECT_EQ(pixelsApart(fromFile, fromFolder, 8), 0) << c.file;
			buildSectorScene(folderMap, wholeSector, "Seamfold", allLabelsShown, &fileCanvas.drawn.scene);
			EXPECT_EQ(routeFaults(fileCanvas.drawn.scene, folderMap, wholeSector), "");
			EXPECT_EQ(borderFaults(fileCanvas.drawn.scene), "");
			buildSectorScene(fileMap, wholeSector, "Seamfold", allLabelsShown, &fileCanvas.drawn.scene);
			ASSERT_EQ(fromFolder.width, fileCanvas.drawn.scene.width);
			EXPECT_EQ(pixelFaults(fromFolder, edgeFigures(fileCanvas.drawn.scene), wholeSector), "");
		}
	}
}

// A folder of one's own: names in either case, with more after the letter
// or not, other files left alone, hexes in the subsector's numbering or
// the sector's; a route and a border side given by both files they touch
// come out once, and a route may leave the sector.
TEST(PrintFolder, OwnFilesEachInItsSubsector)
{
	TempDir dir;
	std::string folder = dir.path + "/Home Reach";
	std::filesystem::create_directories(folder + "/D.dat");
	int column, row;
	hexAcross(7, 4, 1, &column, &row);   // A's 0805, upper right: in B
	std::string acrossFromB = "^01" + std::string(row < 9 ? "0" : "") + std::to_string(row + 1) + " 4\n";
	ASSERT_EQ(column, 8);
	auto world = [](const char *name, const char *hex) {
		return (name + std::string(14, ' ')).substr(0, 14) + hex + " C000000-0" + std::string(25, ' ') + "0 Im\n";
	};
	const std::pair<const char *, std::string> files[] = {
		{ "a-home.DAT", "@Home (Home Reach)\n"
		                "Hearth        0805 A867A98-C  N Hi                   1 Im\n"
		                "$0805 0105  1 0\n$0101 0801 -1 0\n^0805 1\n" },
		{ "B_Next.dat", "@Next\n" + world("Yonder", "0105") + "$0105 0805 -1 0\n" + acrossFromB },
		{ "P.dat", world("Farthest", "3240") },
		{ "A", world("Stray", "0101") },
		{ "Aslan.dat", world("Stray", "0101") },
		{ "C.txt", world("Stray", "0101") },
		{ ".C.dat.123", world("Stray", "0101") },
	};
	for (const auto &file : files)
		writeFile(folder + "/" + file.first, file.second);
	char *text = nullptr;
	size_t size = 0;
	FILE *messages = open_memstream(&text, &size);
	std::string name;
	ASSERT_TRUE(readSubsectorFolder(folder, "test", messages, &folderMap, &name));
	fclose(messages);
	EXPECT_EQ(std::string(text, size), "test: " + folder + "/D.dat is not a regular file; not read\n");
	free(text);
	EXPECT_EQ(name, "Home Reach");
	const int worlds[sceneSubsectors] = { 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
	for (int i = 0; i < sceneSubsectors; i++)
		EXPECT_EQ(folderMap.subsectors[i].worldCount, worlds[i]) << i;
	EXPECT_EQ(folderMap.subsectors[15].worlds[0].column, 7);
	EXPECT_EQ(folderMap.subsectors[15].worlds[0].row, 9);
	EXPECT_STREQ(folderMap.names[0], "Home");
	EXPECT_STREQ(folderMap.names[1], "Next");
	EXPECT_STREQ(folderMap.names[15], "");
	EXPECT_STREQ(folderMap.subsectors[2].title, "Subsector C");
	std::set<std::tuple<int, int, int, int>> routes = { { 7, 4, 8, 4 }, { -1, 0, 0, 0 } };
	EXPECT_TRUE(routeSet(folderMap) == routes);
	ASSERT_EQ(folderMap.sideCount, 1);
	EXPECT_EQ(folderMap.sides[0].column, 7);
	EXPECT_EQ(folderMap.sides[0].row, 4);
	EXPECT_EQ(folderMap.sides[0].side, 1);

	// The program: named after the folder, or by -t; the output after it.
	PrintRun run = runPrint({ "-a", "Home Reach/" }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_EQ(infoField(commandOutput("pdfinfo '" + dir.path + "/Home Reach.pdf'"), "Title"), "Home Reach");
	std::string atlas = commandOutput("pdftotext '" + dir.path + "/Home Reach.pdf' -");
	for (const char *shown : { "Hearth", "Yonder", "Farthest", "Home (Home Reach)", "Next", "Subsector C" })
		EXPECT_NE(atlas.find(shown), std::string::npos) << shown;
	EXPECT_EQ(atlas.find("Stray"), std::string::npos);
	EXPECT_EQ(runPrint({ "-s", "b", "-o", "b.png", "Home Reach" }, dir.path).status, 0);
	EXPECT_EQ(runPrint({ "-o", "file.png", "Home Reach/B_Next.dat" }, dir.path).status, 0);
	EXPECT_TRUE(readFile(dir.path + "/b.png") == readFile(dir.path + "/file.png"));
	EXPECT_EQ(runPrint({ "-t", "Elsewhere", "-q", "alpha", "-o", "alpha.pdf", "Home Reach" }, dir.path).status, 0);
	EXPECT_EQ(infoField(commandOutput("pdfinfo '" + dir.path + "/alpha.pdf'"), "Title"), "Elsewhere, quadrant alpha");
}

// Two files of one letter (named, both or all), a folder with none, -m,
// and a line the reader skips, said with its file and line.
TEST(PrintFolder, MistakesOfAFolderAreSaid)
{
	struct MistakeCase {
		std::vector<const char *> files;
		std::vector<std::string> options;
		int status;
		std::string errors;
	};
	const MistakeCase cases[] = {
		{ { "c.dat", "C-Regina.dat" }, {}, 1,
		  "hxm-print: maps/C-Regina.dat and maps/c.dat both hold subsector C; keep one file a subsector\n" },
		{ { "A.dat", "a_x.dat", "a y.dat", "B.dat" }, {}, 1,
		  "hxm-print: maps/A.dat, maps/a y.dat and maps/a_x.dat all hold subsector A; keep one file a subsector\n" },
		{ { "notes.txt", "Q.dat", "A" }, {}, 1,
		  "hxm-print: maps holds no subsector files: name them by their letter, A.dat to P.dat, or with a name "
		  "after it, as C-Regina.dat\n" },
		{ { "A.dat" }, { "-m", "maps.xml" }, 1, "hxm-print: maps is a folder of subsector files; -m is for sector files\n" },
		{ { "F.dat" }, {}, 0,
		  "hxm-print: maps/F.dat:1: the hex \"01x1\" is not four digits; write the column 01-08 and the row 01-10, "
		  "as 0304\n" },
	};
	for (const MistakeCase &c : cases) {
		TempDir dir;
		std::filesystem::create_directory(dir.path + "/maps");
		for (const char *file : c.files)
			writeFile(dir.path + "/maps/" + file,
			          std::string(file) == "F.dat" ? "$01x1 0101  1 0\n" : "Lone          0101 C000000-0     0 Im\n");
		std::vector<std::string> args = c.options;
		args.insert(args.end(), { "-o", "out.pdf", "maps" });
		PrintRun run = runPrint(args, dir.path);
		EXPECT_EQ(run.status, c.status) << c.files[0];
		EXPECT_EQ(run.errors, c.errors);
		EXPECT_EQ(access((dir.path + "/out.pdf").c_str(), F_OK) == 0, c.status == 0) << c.files[0];
	}
}


// ---- styles

// Each pixel's count, and whether every pixel is a grey (R = G = B).
struct Inks {
	std::map<uint32_t, int> counts;
	bool grey = true;
};

Inks inksOf(const Image &image)
{
	Inks inks;
	for (uint32_t pixel : image.rgb) {
		inks.counts[pixel]++;
		inks.grey = inks.grey && (pixel >> 16) == (pixel >> 8 & 0xff) && (pixel >> 8 & 0xff) == (pixel & 0xff);
	}
	return inks;
}

// The pixels along the middle 80 % of side `side` of canvas hex (column, row).
std::vector<uint32_t> alongSide(const Image &image, int column, int row, int side)
{
	BorderSegment s = sideSegment(column, row, side);
	std::vector<uint32_t> pixels;
	for (double t = 0.1; t <= 0.9; t += 0.02)
		pixels.push_back(image.at(int(std::lround(s.x1 + t * (s.x2 - s.x1))), int(std::lround(s.y1 + t * (s.y2 - s.y1)))));
	return pixels;
}

// What each style draws, also with the options that override it: the
// background; red and amber zones or none (the subsector file has both);
// polities in their colours, grey, or in the checker.
TEST(PrintStyles, EachStyleDrawsItsRow)
{
	const uint32_t red = 0xff0000, amber = 0xeedd82, orrin = 0xc02020, white = 0xffffff;
	struct StyleCase {
		std::vector<std::string> options;
		uint32_t ground;
		bool zonesInColour;   // the classic red and amber
		bool grey;            // every pixel R = G = B
		uint32_t orrinSide;   // the middle of a side of a region with its own colour
	};
	const StyleCase cases[] = {
		{ {}, white, true, false, orrin },
		{ { "-S", "classic" }, white, true, false, orrin },
		{ { "-S", "atlas" }, white, false, true, 0x404040 },
		{ { "-S", "poster" }, 0x141821, false, false, orrin },
		{ { "-S", "handout" }, white, false, false, orrin },
		{ { "-S", "poster", "-bg", "white", "-rc", "red" }, white, false, false, orrin },
		{ { "-S", "poster", "-bw" }, white, false, true, checkered },
		{ { "-S", "atlas", "-bc", "red" }, white, false, false, red },
	};
	const std::string subsectorFile = examplePath("verdant-reach.dat"), sector = sectorFixture("polities.sec");
	for (const StyleCase &c : cases) {
		std::string shown = testing::PrintToString(c.options);
		TempDir dir;
		std::vector<std::string> args = c.options;
		args.insert(args.end(), { "-o", "subsector.png", subsectorFile });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << shown << run.errors;
		Image image = decodePng(dir.path + "/subsector.png");
		ASSERT_FALSE(image.rgb.empty()) << shown;
		EXPECT_EQ(image.at(2, 2), c.ground) << shown;
		Inks inks = inksOf(image);
		EXPECT_EQ(inks.counts.count(red) && inks.counts.count(amber), c.zonesInColour) << shown;
		EXPECT_EQ(inks.grey, c.grey) << shown;
		args = c.options;
		args.insert(args.end(), { "-o", "sector.png", sector });
		run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << shown << run.errors;
		image = decodePng(dir.path + "/sector.png");
		ASSERT_FALSE(image.rgb.empty()) << shown;
		EXPECT_EQ(sideMiddle(image, 2, 1, 0), c.orrinSide) << shown;
		EXPECT_EQ(inksOf(image).grey, c.grey) << shown;
	}
}

// The atlas style's zones are patterns: the red disc hatched, with the
// ground between its lines; its polities are told apart by their dashes.
TEST(PrintStyles, AtlasDrawsZonesAndPolitiesAsPatterns)
{
	TempDir dir;
	PrintRun run = runPrint({ "-S", "atlas", "-o", "map.png", examplePath("verdant-reach.dat") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	Image image = decodePng(dir.path + "/map.png");
	ASSERT_FALSE(image.rgb.empty());
	HexPoint marrow = anchorPoint(0, 8);   // Marrow Deep, a red zone
	int ground = 0, lines = 0;
	for (int dx = -40; dx <= -20; dx++) {
		uint32_t pixel = image.at(marrow.x + dx, marrow.y + mapYOffset);
		ground += pixel == 0xffffff;
		lines += (pixel & 0xff) < 0x80;
	}
	EXPECT_GT(ground, 5);
	EXPECT_GT(lines, 1);
	run = runPrint({ "-S", "atlas", "-o", "map.png", sectorFixture("polities.sec") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	image = decodePng(dir.path + "/map.png");
	ASSERT_FALSE(image.rgb.empty());
	// Orrin's border is solid; Vossine's, the next polity's, dashed, the
	// grid showing between its dashes.
	std::vector<uint32_t> solid = alongSide(image, 2, 1, 0), dashed = alongSide(image, 12, 1, 0);
	long dashedInk = std::count(dashed.begin(), dashed.end(), 0x404040u);
	EXPECT_EQ(std::count(solid.begin(), solid.end(), 0x404040u), long(solid.size()));
	EXPECT_GT(dashedInk, 0);
	EXPECT_LT(dashedInk, long(dashed.size()));
	run = runPrint({ "-S", "atlas", "-o", "map.svg", sectorFixture("polities.sec") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	std::string svg = readFile(dir.path + "/map.svg");
	std::set<std::string> dashes;
	std::regex dash("stroke-dasharray=\"([0-9 .]+)\"");
	for (std::sregex_iterator i(svg.begin(), svg.end(), dash), end; i != end; ++i)
		dashes.insert((*i)[1]);
	EXPECT_GE(dashes.size(), 4u) << svg.size();   // five polities, the first solid
}

// The hex numbers of a sector's canvas, counted by their text in the SVG.
std::map<std::string, int> hexNumbersIn(const std::string &svg)
{
	std::map<std::string, int> numbers;
	std::regex number(">([0-9]{4})</text>");
	for (std::sregex_iterator i(svg.begin(), svg.end(), number), end; i != end; ++i)
		numbers[(*i)[1]]++;
	return numbers;
}

// The handout numbers every hex of each of the 16 subsectors 0101 to 0810,
// with its worlds', and its listings as well, without their zones.
TEST(PrintStyles, HandoutNumbersEveryHexWithinItsSubsector)
{
	TempDir dir;
	PrintRun run = runPrint({ "-S", "handout", "-o", "map.svg", sectorFixture("polities.sec") }, dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	std::map<std::string, int> numbers = hexNumbersIn(readFile(dir.path + "/map.svg"));
	EXPECT_EQ(numbers.size(), size_t(gridColumns * gridRows));
	for (int column = 1; column <= gridColumns; column++)
		for (int row = 1; row <= gridRows; row++) {
			char hex[8];
			snprintf(hex, sizeof hex, "%02d%02d", column, row);
			EXPECT_EQ(numbers[hex], sceneSubsectors) << hex;
		}
	run = runPrint({ "-S", "handout", "-a", "-o", "atlas.pdf", std::string(FIXTURES) + "/../../examples/hollow-verge.sec" },
	               dir.path);
	ASSERT_EQ(run.status, 0) << run.errors;
	std::string text = commandOutput("pdftotext -layout -f 3 -l 3 " + dir.path + "/atlas.pdf -");
	EXPECT_EQ(text.find("Zone"), std::string::npos) << text;
	EXPECT_TRUE(std::regex_search(text, std::regex("\\n0[1-8](0[1-9]|10) "))) << text;
	EXPECT_FALSE(std::regex_search(text, std::regex("\\n(09|[1-3][0-9])[0-9]{2} "))) << text;
}

// -n alone changes the hex numbers and nothing else; a file numbered as
// part of a sector keeps its numbers under -n sector.
TEST(PrintStyles, NumberingAloneChangesOnlyTheNumbers)
{
	TempDir dir;
	const std::string sector = sectorFixture("polities.sec");
	for (const char *numbering : { "", "subsector", "sector" }) {
		std::vector<std::string> args = { "-o", std::string(numbering) + ".svg", sector };
		if (*numbering)
			args.insert(args.begin(), { "-n", numbering });
		ASSERT_EQ(runPrint(args, dir.path).status, 0) << numbering;
	}
	std::string plain = readFile(dir.path + "/.svg"), bySubsector = readFile(dir.path + "/subsector.svg");
	EXPECT_EQ(readFile(dir.path + "/sector.svg"), plain);
	EXPECT_NE(bySubsector, plain);
	std::regex number(">[0-9]{4}</text>");
	EXPECT_EQ(std::regex_replace(bySubsector, number, ">#</text>"), std::regex_replace(plain, number, ">#</text>"));
	EXPECT_EQ(hexNumbersIn(plain).count("1303"), 1u);            // Vossa
	EXPECT_EQ(hexNumbersIn(bySubsector).count("1303"), 0u);
	EXPECT_EQ(hexNumbersIn(bySubsector).count("0503"), 1u);
	const std::string numbered = dir.path + "/numbered.dat";
	writeFile(numbered, "@Numbered\nFar           1703 A867A98-C  A Hi Ri                1 Im\n");
	for (const char *numbering : { "sector", "subsector" })
		ASSERT_EQ(runPrint({ "-n", numbering, "-o", std::string("file-") + numbering + ".svg", numbered }, dir.path).status, 0);
	EXPECT_EQ(hexNumbersIn(readFile(dir.path + "/file-sector.svg")).count("1703"), 1u);
	EXPECT_EQ(hexNumbersIn(readFile(dir.path + "/file-subsector.svg")).count("0103"), 1u);
}

// The classic style is what hxm-print draws without -S, byte for byte;
// a PDF but for its date.
TEST(PrintStyles, ClassicIsTheDefault)
{
	TempDir dir;
	for (const std::string &data : { examplePath("verdant-reach.dat"), sectorFixture("polities.sec") })
		for (const char *format : { "png", "svg", "pdf" }) {
			std::string plain = std::string("plain.") + format, classic = std::string("classic.") + format;
			ASSERT_EQ(runPrint({ "-o", plain, data }, dir.path).status, 0);
			ASSERT_EQ(runPrint({ "-S", "classic", "-o", classic, data }, dir.path).status, 0);
			std::regex date("/CreationDate \\([^)]*\\)");
			EXPECT_EQ(std::regex_replace(readFile(dir.path + "/" + classic), date, ""),
			          std::regex_replace(readFile(dir.path + "/" + plain), date, ""))
				<< data << " " << format;
		}
}

// A dark style's PDF page is dark to its edges, its margins too, also an
// atlas's later pages (of A4's fractional points).
TEST(PrintStyles, APosterPageIsDarkToItsEdges)
{
	TempDir dir;
	struct DarkCase {
		std::vector<std::string> options;
		int page;
	};
	const DarkCase cases[] = {
		{ { examplePath("verdant-reach.dat") }, 1 },
		{ { "-a", "-nL", sectorFixture("polities.sec") }, 2 },
	};
	for (const DarkCase &c : cases) {
		std::vector<std::string> args = { "-S", "poster", "-o", "map.pdf" };
		args.insert(args.end(), c.options.begin(), c.options.end());
		ASSERT_EQ(runPrint(args, dir.path).status, 0);
		int status = -1;
		std::string page = std::to_string(c.page);
		commandOutput("pdftoppm -r 144 -png -singlefile -f " + page + " -l " + page + " " + dir.path + "/map.pdf " +
		              dir.path + "/page", &status);
		ASSERT_EQ(status, 0);
		Image image = decodePng(dir.path + "/page.png");
		ASSERT_FALSE(image.rgb.empty());
		EXPECT_EQ(image.at(0, 0), 0x141821u) << c.options.back();
		EXPECT_EQ(image.at(image.width - 1, image.height / 2), 0x141821u) << c.options.back();
		EXPECT_EQ(image.at(image.width / 2, image.height - 1), 0x141821u) << c.options.back();
	}
}

// ---- page furniture and detail by scale

// The words of a page that pdftotext -bbox finds, with their heights in points.
std::vector<std::pair<std::string, double>> pageWords(const std::string &pdf, int page)
{
	std::string boxes = pageText(pdf, page, "-bbox");
	std::vector<std::pair<std::string, double>> words;
	std::regex word(R"re(<word xMin="[0-9.]+" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
	for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
		words.push_back({ (*it)[3], std::stod((*it)[2]) - std::stod((*it)[1]) });
	return words;
}

// Every page of a size, map or listing, is blank within 10 mm of its edge:
// rendered, no pixel there is darker than white.
TEST(PrintFurniture, EveryPageIsBlankWithinItsMargin)
{
	const std::string sector = sectorFixture("polities.sec");
	const std::vector<std::vector<std::string>> cases = {
		{ examplePath("full.dat") },
		{ "-P", "a5", "-L", examplePath("full.dat") },
		{ "-P", "letter", "-s", "A", sector },
		{ "-P", "a3", "-q", "beta", sector },
		{ "-P", "300x150mm", sector },
		{ "-F", "-a", sector },
	};
	for (const std::vector<std::string> &options : cases) {
		TempDir dir;
		std::vector<std::string> args = options;
		args.insert(args.end() - 1, { "-o", "page.pdf" });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		const int dpi = 40, margin = int(std::floor(10 / 25.4 * dpi)) - 1;
		ASSERT_EQ(std::system(("pdftoppm -png -r " + std::to_string(dpi) + " -l 3 '" + dir.path + "/page.pdf' '" +
		                       dir.path + "/page'").c_str()), 0);
		int pages = 0;
		for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
			if (entry.path().extension() != ".png")
				continue;
			pages++;
			Image image = decodePng(entry.path());
			ASSERT_GT(image.width, 2 * margin);
			int inked = 0, inside = 0;
			for (int y = 0; y < image.height; y++)
				for (int x = 0; x < image.width; x++) {
					bool edge = x < margin || y < margin || x >= image.width - margin || y >= image.height - margin;
					(edge ? inked : inside) += image.at(x, y) != 0xffffffu;
				}
			EXPECT_EQ(inked, 0) << testing::PrintToString(options) << " " << entry.path().filename();
			EXPECT_GT(inside, 0);
		}
		EXPECT_EQ(pages, options[0] == "-F" ? 3 : 1);
	}
}

// The legend names the polities drawn on the page, by their labels or
// else their codes; a subsector page names its neighbours at its edges,
// none beyond the sector; each page has its number.
TEST(PrintFurniture, LegendPolitiesDirectionsAndNeighbours)
{
	TempDir dir;
	ASSERT_EQ(runPrint({ "-o", "sector.pdf", sectorFixture("polities.sec") }, dir.path).status, 0);
	std::string text = pageText(dir.path + "/sector.pdf", 1);
	for (const char *shown : { "Orrin Compact", "Vossine League", "Kr", "Qx", "Xboat route", "Red zone", "Naval base",
	                           "Gas giant", "Capital", "parsecs", "Coreward", "Rimward", "Spinward", "Trailing" })
		EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
	ASSERT_EQ(runPrint({ "-s", "F", "-o", "f.pdf", sectorFixture("edges.sec") }, dir.path).status, 0);
	text = pageText(dir.path + "/f.pdf", 1, "-raw");
	// The rotated texts at the sides come out as words of their own.
	for (const char *shown : { "Coreward: Brack", "Spinward:\\s+Ember", "Trailing:\\s+Subsector\\s+G", "Rimward: Subsector J" })
		EXPECT_TRUE(std::regex_search(text, std::regex(shown))) << shown << " in\n" << text;
	ASSERT_EQ(runPrint({ "-s", "A", "-o", "a.pdf", sectorFixture("edges.sec") }, dir.path).status, 0);
	text = pageText(dir.path + "/a.pdf", 1, "-raw");
	EXPECT_TRUE(std::regex_search(text, std::regex("Trailing:\\s+Brack"))) << text;
	EXPECT_EQ(text.find("Coreward:"), std::string::npos) << text;
	EXPECT_EQ(text.find("Spinward:"), std::string::npos) << text;
	EXPECT_TRUE(std::regex_search(pageText(dir.path + "/a.pdf", 1), std::regex(R"( 1\s*$)")));
}

// The legend explains what the style draws: the atlas style's polities by
// their dashes (under -bw too), no zones in the handout's, no polities
// where all borders take one colour and no dashes. The map itself names
// the polities as often in every style, so the legend's are counted above
// that.
TEST(PrintFurniture, TheLegendFollowsTheStyle)
{
	TempDir dir;
	auto legendOf = [&](const std::vector<std::string> &options) {
		std::vector<std::string> args = options;
		args.insert(args.end(), { "-o", "sector.pdf", sectorFixture("polities.sec") });
		EXPECT_EQ(runPrint(args, dir.path).status, 0) << options[1];
		return pageText(dir.path + "/sector.pdf", 1);
	};
	auto count = [](const std::string &text, const std::string &word) {
		int found = 0;
		for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
			found++;
		return found;
	};
	const std::string plain = legendOf({ "-S", "classic", "-bw" });
	EXPECT_NE(plain.find("Red zone"), std::string::npos);
	struct LegendCase {
		std::vector<std::string> options;
		bool polities, zones;
	};
	const LegendCase cases[] = {
		{ { "-S", "classic" }, true, true },
		{ { "-S", "atlas" }, true, true },
		{ { "-S", "atlas", "-bw" }, true, true },
		{ { "-S", "handout" }, true, false },
		{ { "-S", "handout", "-bw" }, false, false },
	};
	for (const LegendCase &c : cases) {
		std::string text = legendOf(c.options), with = c.options[1] + " " + c.options.back();
		for (const char *polity : { "Orrin Compact", "Vossine League" })
			EXPECT_EQ(count(text, polity), count(plain, polity) + c.polities) << polity << " with " << with;
		for (const char *zone : { "Red zone", "Amber zone" })
			EXPECT_EQ(text.find(zone) != std::string::npos, c.zones) << zone << " with " << with;
	}
}

// A page shows its title once: the map's own title line where the map is
// drawn at full detail, else the page's above it; a listing's page its
// heading.
TEST(PrintFurniture, EveryPageShowsItsTitleOnce)
{
	TempDir dir;
	const std::string sector = sectorFixture("polities.sec");
	struct TitleCase {
		std::vector<std::string> options;
		int page;
		std::string title;
	};
	const TitleCase cases[] = {
		{ { examplePath("full.dat") }, 1, "Full House" },
		{ { "-s", "A", sector }, 1, "Tessel Marches, subsector A" },
		{ { "-q", "alpha", sector }, 1, "Tessel Marches, quadrant alpha" },
		{ { "-P", "a0", sector }, 1, "Tessel Marches" },
		{ { sector }, 1, "Tessel Marches" },
		{ { "-a", sector }, 1, "Tessel Marches" },
		{ { "-a", sector }, 2, "Tessel Marches, subsector A" },
		{ { "-a", sector }, 3, "The worlds of Tessel Marches, subsector A" },
	};
	for (const TitleCase &c : cases) {
		std::vector<std::string> args = c.options;
		args.insert(args.end() - 1, { "-o", "map.pdf" });
		PrintRun run = runPrint(args, dir.path);
		ASSERT_EQ(run.status, 0) << run.errors;
		// The foot line, the page's last, names its part of the atlas.
		std::string text = pageText(dir.path + "/map.pdf", c.page);
		text.erase(text.find_last_not_of("\n\f") + 1);
		text.erase(text.rfind('\n'));
		int shown = 0;
		for (size_t at = text.find(c.title); at != std::string::npos; at = text.find(c.title, at + c.title.size()))
			shown++;
		EXPECT_EQ(shown, 1) << testing::PrintToString(c.options) << " page " << c.page << "\n" << text;
	}
}

// The whole sector on A4 draws dots with names of 5 points and more, and
// no UWP; on A0, or at its own size, its hexes are large enough for every
// label; a subsector's page on A4 has them too.
TEST(PrintFurniture, DetailByThePrintedSizeOfAHex)
{
	TempDir dir;
	const std::string sector = sectorFixture("polities.sec");
	struct DetailCase {
		std::vector<std::string> options;
		bool full;
	};
	const DetailCase cases[] = {
		{ {}, false }, { { "-P", "a0" }, true }, { { "-P", "fit" }, true },
		{ { "-s", "A" }, true }, { { "-a" }, false },
	};
	for (const DetailCase &c : cases) {
		std::vector<std::string> args = c.options;
		args.insert(args.end(), { "-o", "map.pdf", sector });
		ASSERT_EQ(runPrint(args, dir.path).status, 0);
		std::string text = pageText(dir.path + "/map.pdf", 1);
		EXPECT_EQ(text.find("867A98-C") != std::string::npos, c.full) << testing::PrintToString(c.options);
		if (c.full)
			continue;
		int names = 0;
		for (const auto &[word, height] : pageWords(dir.path + "/map.pdf", 1))
			if (word == "Orrinhold" || word == "Vossa" || word == "Kerrow" || word == "Zhenra") {
				names++;
				EXPECT_GE(height, 5.0) << word << " " << testing::PrintToString(c.options);
			}
		EXPECT_EQ(names, 4);
	}
}

}  // namespace
