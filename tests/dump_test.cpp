// The dump file: its byte layout, independent readers, and failures.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "geometry/hexgeometry.h"
#include "support.h"

namespace {

// Two worlds, and one in a red zone with a gas giant at hex 0505.
const std::string sample = readFile(fixture("two-worlds.dat")) +
                           "Redzone       0505 A867A98-C                    R    1 Im\n";

// The kinds of screen a dump is taken on, what the file says of them, and
// the colours of the red zone and the gas giant. A grey-scale screen draws
// all black on white. ImageMagick reads no grey-scale dump, not even xwd's.
struct VisualCase {
	const char *name;
	std::vector<std::string> serverArgs;
	uint32_t depth, visual, bitsPerPixel;
	uint32_t redZone, gasGiant;
	int imageMagickReads;
};

const VisualCase visualCases[] = {
	{ "TrueColor 24", { "-screen", "0", "1280x1200x24" }, 24, TrueColor, 32, red, blue, 1 },
	{ "TrueColor 16", { "-screen", "0", "1280x1200x16" }, 16, TrueColor, 16, red, blue, 1 },
	{ "PseudoColor 8", { "-screen", "0", "1280x1200x8" }, 8, PseudoColor, 8, red, blue, 1 },
	{ "GrayScale 8", { "-screen", "0", "1280x1200x8", "-cc", "1" }, 8, GrayScale, 8, black, black, 0 },
};

uint32_t entryPixel(const Xwd &xwd, int i)
{
	const uint8_t *e = &xwd.colorEntries[12 * i];
	return (uint32_t)e[0] << 24 | e[1] << 16 | e[2] << 8 | e[3];
}

// Entry i of a true-colour dump holds the pixel whose every channel is i,
// wrapped at the channel's largest value; any other holds pixel i.
uint32_t expectedEntryPixel(const Xwd &xwd, uint32_t i)
{
	if (xwd.header[visualClass] != TrueColor)
		return i;
	uint32_t pixel = 0;
	for (XwdField mask : { redMask, greenMask, blueMask }) {
		int shift = __builtin_ctz(xwd.header[mask]);
		pixel |= i % ((xwd.header[mask] >> shift) + 1) << shift;
	}
	return pixel;
}

// The header, the window name "hxm.xwd", the colour entries and the image,
// each as long as the header says and nothing after them.
void expectLayout(const std::string &path, const VisualCase &c)
{
	std::string bytes = readFile(path);
	ASSERT_GT(bytes.size(), 120u);
	EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\0\x6c\0\0\0\x07\0\0\0\x02", 12));
	Xwd xwd;
	ASSERT_TRUE(readXwd(path, &xwd));
	EXPECT_EQ(xwd.header[pixmapDepth], c.depth);
	EXPECT_EQ(xwd.header[visualClass], c.visual);
	EXPECT_EQ(xwd.header[bitsPerPixel], c.bitsPerPixel);
	EXPECT_EQ(xwd.header[pixmapWidth], 770u);
	EXPECT_EQ(xwd.header[pixmapHeight], 1080u);
	EXPECT_EQ(xwd.header[windowWidth], 770u);
	EXPECT_EQ(xwd.header[windowHeight], 1080u);
	EXPECT_EQ(xwd.header[windowX], 0u);
	EXPECT_EQ(xwd.header[windowY], 0u);
	EXPECT_EQ(xwd.header[windowBorderWidth], 0u);
	EXPECT_EQ(xwd.header[colorCount], xwd.header[colormapEntries]);
	EXPECT_EQ(xwd.windowName, std::string("hxm.xwd\0", 8));
	// Rows of 770 pixels, each padded to the header's bitmap pad.
	uint32_t pad = xwd.header[bitmapPad];
	ASSERT_GT(pad, 0u);
	EXPECT_EQ(xwd.header[bytesPerLine], (770 * c.bitsPerPixel + pad - 1) / pad * pad / 8);
	EXPECT_EQ(xwd.fileSize, 108 + 12 * xwd.header[colorCount] + xwd.header[bytesPerLine] * 1080);
	for (uint32_t i = 0; i < xwd.header[colorCount]; i++) {
		const uint8_t *entry = &xwd.colorEntries[12 * i];
		ASSERT_EQ(entryPixel(xwd, i), expectedEntryPixel(xwd, i)) << i;
		ASSERT_EQ(entry[10], 7) << i;
		ASSERT_EQ(entry[11], 0) << i;
	}
	EXPECT_EQ(rgbAt(xwd, 10, 500), black);
	EXPECT_EQ(rgbAt(xwd, 5, 500), white);
	HexPoint zone = anchorPoint(4, 4);
	EXPECT_EQ(rgbAt(xwd, zone.x - 35, zone.y + 16), c.redZone);
	EXPECT_EQ(rgbAt(xwd, zone.x + 32, zone.y - 8), c.gasGiant);
}

// ImageMagick's decode of the file must equal the image, pixel for pixel.
void expectImageMagickAgrees(const std::string &dir)
{
	std::string command = "cd " + dir + " && /usr/bin/convert hxm.xwd -depth 8 rgb:out.rgb 2>errors";
	ASSERT_EQ(system(command.c_str()), 0) << readFile(dir + "/errors");
	EXPECT_EQ(readFile(dir + "/errors"), "");
	Xwd xwd;
	ASSERT_TRUE(readXwd(dir + "/hxm.xwd", &xwd));
	std::string raw = readFile(dir + "/out.rgb");
	ASSERT_EQ(raw.size(), 770u * 1080u * 3u);
	const uint8_t *rgb = (const uint8_t *)raw.data();
	int wrong = 0;
	for (int y = 0; y < 1080; y++)
		for (int x = 0; x < 770; x++, rgb += 3)
			wrong += rgbAt(xwd, x, y) != (uint32_t)(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
	EXPECT_EQ(wrong, 0);
}

// A binary portable pixmap or greymap, its samples scaled to 8 bits.
struct Pnm {
	int width, height;
	std::vector<uint32_t> rgb;
};

int readPnm(const std::string &path, Pnm *pnm)
{
	std::string content = readFile(path);
	char magic[3] = {};
	int maxval = 0, offset = 0;
	if (sscanf(content.c_str(), "%2s %d %d %d%n", magic, &pnm->width, &pnm->height, &maxval, &offset) != 4)
		return 0;
	int channels = std::string(magic) == "P6" ? 3 : std::string(magic) == "P5" ? 1 : 0;
	int sampleBytes = maxval > 255 ? 2 : 1;
	size_t start = offset + 1;   // one whitespace character ends the header
	if (!channels || content.size() != start + (size_t)pnm->width * pnm->height * channels * sampleBytes)
		return 0;
	const uint8_t *p = (const uint8_t *)content.data() + start;
	for (int i = 0; i < pnm->width * pnm->height; i++) {
		uint32_t pixel = 0;
		for (int c = 0; c < 3; c++) {
			const uint8_t *bytes = p + (channels == 3 ? c : 0) * sampleBytes;
			uint32_t value = sampleBytes == 2 ? bytes[0] << 8 | bytes[1] : bytes[0];
			pixel = pixel << 8 | value * 255 / maxval;
		}
		pnm->rgb.push_back(pixel);
		p += channels * sampleBytes;
	}
	return 1;
}

// Netpbm's decode of the file must equal the image, pixel for pixel.
void expectNetpbmAgrees(const std::string &dir)
{
	std::string command = "cd " + dir + " && xwdtopnm hxm.xwd >out.pnm 2>errors";
	ASSERT_EQ(system(command.c_str()), 0) << readFile(dir + "/errors");
	Xwd xwd;
	ASSERT_TRUE(readXwd(dir + "/hxm.xwd", &xwd));
	Pnm pnm;
	ASSERT_TRUE(readPnm(dir + "/out.pnm", &pnm));
	ASSERT_EQ(pnm.width, 770);
	ASSERT_EQ(pnm.height, 1080);
	int wrong = 0;
	for (int y = 0; y < 1080; y++)
		for (int x = 0; x < 770; x++)
			wrong += rgbAt(xwd, x, y) != pnm.rgb[y * 770 + x];
	EXPECT_EQ(wrong, 0);
}

const std::vector<std::string> dumpAndData = { "hxm.xwd", "map.dat" };

TEST(Dump, LayoutAndReadersOnEveryKindOfScreen)
{
	for (const VisualCase &c : visualCases) {
		SCOPED_TRACE(c.name);
		ScopedServer server(c.serverArgs);
		TempDir dir;
		writeFile(dir.path + "/map.dat", sample);
		RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, server.server.name, "", 0 });
		ASSERT_EQ(run.status, 0) << run.errors;
		EXPECT_EQ(run.errors, "");
		expectLayout(dir.path + "/hxm.xwd", c);
		if (c.imageMagickReads)
			expectImageMagickAgrees(dir.path);
		expectNetpbmAgrees(dir.path);
	}
}

TEST(Dump, ShowsTheMapAsRendered)
{
	Xwd xwd;
	ASSERT_TRUE(renderDump(sample, {}, &xwd));
	// The window's bottom margin below y 1080 is not in the file; the frame's bottom is.
	EXPECT_EQ(xwd.header[pixmapHeight], 1080u);
	EXPECT_EQ(rgbAt(xwd, 385, 1077), black);
	EXPECT_EQ(rgbAt(xwd, 385, 1079), white);
}

TEST(Dump, ReplacesAnEarlierFile)
{
	TempDir dir;
	writeFile(dir.path + "/map.dat", sample);
	writeFile(dir.path + "/hxm.xwd", "old");
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, "private", "", 0 });
	ASSERT_EQ(run.status, 0) << run.errors;
	expectLayout(dir.path + "/hxm.xwd", visualCases[0]);
	EXPECT_EQ(filesIn(dir.path), dumpAndData);   // no temporary file left
}

TEST(Dump, FailureIsReportedAndLeavesNothingBehind)
{
	// A directory that nobody may write to, holding an earlier dump.
	TempDir dir;
	writeFile(dir.path + "/map.dat", sample);
	writeFile(dir.path + "/hxm.xwd", "old");
	chmod(dir.path.c_str(), 0555);
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, "private", "", 1 });
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.errors, "hxm: Cannot write hxm.xwd: Permission denied\n");
	EXPECT_EQ(readFile(dir.path + "/hxm.xwd"), "old");

	// A directory in the way of the final name: the rename fails.
	TempDir other;
	writeFile(other.path + "/map.dat", sample);
	ASSERT_EQ(mkdir((other.path + "/hxm.xwd").c_str(), 0755), 0);
	run = runHxm({ "-p", "map.dat" }, { other.path, "private", "", 0 });
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.errors, "hxm: Cannot write hxm.xwd: Is a directory\n");
	EXPECT_EQ(filesIn(other.path), dumpAndData);
}

} // namespace
