// The dump file: its byte layout, independent readers, and failures.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support.h"

namespace {

const std::string sample = readFile(fixture("two-worlds.dat"));

void expectLayout(const std::string &path, int depth)
{
	std::string bytes = readFile(path);
	ASSERT_GT(bytes.size(), 120u);
	EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\0\x6c\0\0\0\x07\0\0\0\x02", 12));
	Xwd xwd;
	ASSERT_TRUE(readXwd(path, &xwd));
	EXPECT_EQ(xwd.header[pixmapDepth], (uint32_t)depth);
	EXPECT_EQ(xwd.header[pixmapWidth], 770u);
	EXPECT_EQ(xwd.header[pixmapHeight], 1080u);
	EXPECT_EQ(xwd.header[windowWidth], 770u);
	EXPECT_EQ(xwd.header[windowHeight], 1080u);
	EXPECT_EQ(xwd.header[windowX], 0u);
	EXPECT_EQ(xwd.header[windowY], 0u);
	EXPECT_EQ(xwd.header[windowBorderWidth], 0u);
	EXPECT_EQ(xwd.header[colorCount], xwd.header[colormapEntries]);
	EXPECT_EQ(xwd.windowName, std::string("hxm.xwd\0", 8));
	EXPECT_EQ(xwd.fileSize, 108 + 12 * xwd.header[colorCount] + xwd.header[bytesPerLine] * 1080);
	for (size_t i = 0; i < xwd.header[colorCount]; i++) {
		const uint8_t *entry = &xwd.colorEntries[12 * i];
		EXPECT_EQ(entry[10], 7) << i;
		EXPECT_EQ(entry[11], 0) << i;
	}
}

uint32_t entryPixel(const Xwd &xwd, int i)
{
	const uint8_t *e = &xwd.colorEntries[12 * i];
	return (uint32_t)e[0] << 24 | e[1] << 16 | e[2] << 8 | e[3];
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

void expectNetpbmReads(const std::string &dir)
{
	std::string command = "cd " + dir + " && xwdtopnm hxm.xwd >out.pnm 2>errors";
	ASSERT_EQ(system(command.c_str()), 0) << readFile(dir + "/errors");
	EXPECT_GT(readFile(dir + "/out.pnm").size(), 770u * 1080u);
}

const std::vector<std::string> dumpAndData = { "hxm.xwd", "map.dat" };

TEST(Dump, TrueColorLayoutAndReaders)
{
	TempDir dir;
	writeFile(dir.path + "/map.dat", sample);
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, "private", "", 0 });
	ASSERT_EQ(run.status, 0) << run.errors;
	EXPECT_EQ(run.errors, "");
	expectLayout(dir.path + "/hxm.xwd", 24);
	Xwd xwd;
	ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &xwd));
	EXPECT_EQ(xwd.header[visualClass], 4u);   // TrueColor
	EXPECT_EQ(xwd.header[colorCount], 256u);
	EXPECT_EQ(xwd.fileSize, 3329580u);
	// Entries are per-channel ramps: entry i has the value i in every channel.
	for (int i = 0; i < 256; i++)
		ASSERT_EQ(entryPixel(xwd, i), (uint32_t)i * 0x010101) << i;
	expectImageMagickAgrees(dir.path);
	expectNetpbmReads(dir.path);
}

TEST(Dump, PseudoColorLayoutAndReaders)
{
	Server server = startServer({ "-screen", "0", "1280x1200x8" });
	TempDir dir;
	writeFile(dir.path + "/map.dat", sample);
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, server.name, "", 0 });
	ASSERT_EQ(run.status, 0) << run.errors;
	expectLayout(dir.path + "/hxm.xwd", 8);
	Xwd xwd;
	ASSERT_TRUE(readXwd(dir.path + "/hxm.xwd", &xwd));
	EXPECT_EQ(xwd.header[visualClass], 3u);   // PseudoColor
	EXPECT_EQ(xwd.header[bitsPerPixel], 8u);
	for (uint32_t i = 0; i < xwd.header[colorCount]; i++)
		ASSERT_EQ(entryPixel(xwd, i), i);
	EXPECT_EQ(rgbAt(xwd, 10, 500), black);
	EXPECT_EQ(rgbAt(xwd, 5, 500), white);
	expectImageMagickAgrees(dir.path);
	expectNetpbmReads(dir.path);
	stopServer(&server);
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
	expectLayout(dir.path + "/hxm.xwd", 24);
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
