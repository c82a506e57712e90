// The key w: the marked borders written into the data file, read back by the
// real program, and the cases in which the file is left as it was.
#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "capturedstderr.h"
#include "shownprogram.h"
#include "subsector/borderlines.h"
#include "support.h"

namespace {

const std::string twoWorlds = readFile(fixture("two-worlds.dat"));

mode_t modeOf(const std::string &path)
{
	struct stat status = {};
	stat(path.c_str(), &status);
	return status.st_mode & 07777;
}

// The dump that hxm -p makes of `data`, in a directory of its own.
Xwd dumpOf(const std::string &data)
{
	TempDir dir;
	writeFile(dir.path + "/map.dat", data);
	RunResult run = runHxm({ "-p", "map.dat" }, { dir.path, "private", "", 0 });
	EXPECT_EQ(run.status, 0) << run.errors;
	Xwd xwd = {};
	EXPECT_TRUE(readXwd(dir.path + "/hxm.xwd", &xwd));
	return xwd;
}

class Borders : public ShownProgram {
protected:
	std::string dataPath() const { return s.dir.path + "/map.dat"; }

	// The program on map.dat, a copy of the fixture, in its own directory.
	void startOn(mode_t mode)
	{
		writeFile(dataPath(), twoWorlds);
		chmod(dataPath().c_str(), mode);
		start("map.dat");
	}

	// One marking through the lattice points at map units `points`, ended by
	// button 3 on the last; a point is pressed a little off, where it snaps.
	void mark(const std::vector<std::pair<int, int>> &points)
	{
		press(markBorderButton);
		for (size_t i = 0; i < points.size(); i++) {
			int x = points[i].first + 2, y = points[i].second + 3;
			movePointer(s.display, rootX(x), rootY(y));
			clickAt(s.display, rootX(x), rootY(y), i + 1 < points.size() ? 1 : 3);
		}
	}

	// The key w over the map; returns what the program has said once it
	// has said `lines` more lines (or 5 s have passed).
	std::string pressW(int lines)
	{
		std::string path = s.dir.path + "/errors";
		size_t before = readFile(path).size();
		movePointer(s.display, rootX(400), rootY(600));
		typeKey(s.display, "w", {});
		std::string said;
		for (int waited = 0; waited < 5000; waited += 10) {
			said = readFile(path).substr(before);
			if (std::count(said.begin(), said.end(), '\n') >= lines)
				break;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return said;
	}

	Xwd dump()
	{
		Xwd xwd = {};
		EXPECT_TRUE(printed(5000));
		EXPECT_TRUE(readXwd(s.dir.path + "/hxm.xwd", &xwd));
		return xwd;
	}
};

// Map units of hex vertices: 0101's top-left vertex is (40, 26).
TEST_F(Borders, WrittenSidesReadBackAsTheMarkedBorders)
{
	startOn(0640);
	mark({ { 40, 26 }, { 100, 26 }, { 130, 76 }, { 100, 126 } });   // 0101's top, upper and lower right
	mark({ { 730, 1076 }, { 670, 1076 } });                          // 0810's bottom, right to left
	mark({ { 220, 426 }, { 190, 376 } });                            // 0304's lower left: 0204's upper right
	Xwd marked = dump();
	EXPECT_NE(marked.data, dumpOf(twoWorlds).data);
	EXPECT_EQ(pressW(1), "hxm: wrote 5 border sides to map.dat\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds + "^0101 0\n^0101 1\n^0101 2\n^0810 3\n^0204 1\n");
	EXPECT_EQ(modeOf(dataPath()), 0640u);
	EXPECT_EQ(filesIn(s.dir.path), (std::vector<std::string>{ "errors", "hxm.xwd", "map.dat" }));
	// The file read afresh shows what the marks showed, and so does the map now.
	EXPECT_EQ(dumpOf(readFile(dataPath())).data, marked.data);
	EXPECT_EQ(dump().data, marked.data);
	// The sides are the file's now: nothing is left to write.
	EXPECT_EQ(pressW(1), "hxm: wrote no border sides to map.dat: no borders are marked\n");
	mark({ { 40, 26 }, { 100, 26 } });
	EXPECT_EQ(pressW(1), "hxm: wrote no border sides to map.dat; 1 marked side was in it already\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds + "^0101 0\n^0101 1\n^0101 2\n^0810 3\n^0204 1\n");
}

TEST_F(Borders, SegmentsOffTheHexSidesStayMarkedAndUnwritten)
{
	startOn(0644);
	mark({ { 40, 26 }, { 100, 26 }, { 40, 126 } });   // 0101's top, then across the hex
	Xwd marked = dump();
	EXPECT_EQ(pressW(2), "hxm: 1 marked segment does not follow hex sides; not written\n"
	                     "hxm: wrote 1 border side to map.dat\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds + "^0101 0\n");
	EXPECT_EQ(dump().data, marked.data);
	// CLEAR BORDER takes the unwritten segment away: what is left is the file's.
	press(clearBorderButton);
	EXPECT_EQ(dump().data, dumpOf(readFile(dataPath())).data);
	EXPECT_NE(marked.data, dumpOf(readFile(dataPath())).data);
}

// Without root, in a directory it may not write to, then on a file it may not
// write to: the file stays as it was and the marks stay for a later w.
TEST_F(Borders, AFailedWriteLeavesTheFileAsItWas)
{
	s.asNobody = 1;
	chmod(s.dir.path.c_str(), 0755);
	startOn(0666);
	mark({ { 40, 26 }, { 100, 26 } });
	EXPECT_EQ(pressW(1), "hxm: Cannot write map.dat: Permission denied\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds);
	EXPECT_EQ(filesIn(s.dir.path), (std::vector<std::string>{ "errors", "map.dat" }));

	chmod(s.dir.path.c_str(), 0777);
	chmod(dataPath().c_str(), 0444);
	EXPECT_EQ(pressW(1), "hxm: Cannot write map.dat: Permission denied\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds);
	EXPECT_EQ(filesIn(s.dir.path), (std::vector<std::string>{ "errors", "map.dat" }));

	chmod(dataPath().c_str(), 0666);
	EXPECT_EQ(pressW(1), "hxm: wrote 1 border side to map.dat\n");
	EXPECT_EQ(readFile(dataPath()), twoWorlds + "^0101 0\n");
}

TEST_F(Borders, StandardInputIsNotWrittenTo)
{
	s.input = twoWorlds;
	start("-");
	mark({ { 40, 26 }, { 100, 26 } });
	EXPECT_EQ(pressW(1), "hxm: the map was read from standard input, which cannot be written to; "
	                     "no border sides written\n");
}

TEST_F(Borders, ASectorFileIsNotWrittenTo)
{
	std::string sector = readFile(fixture("whole-sector.sec"));
	writeFile(s.dir.path + "/whole.sec", sector);
	start("whole.sec");
	mark({ { 40, 26 }, { 100, 26 } });
	EXPECT_EQ(pressW(1), "hxm: the map shows a whole sector, whose file is not written to; no border sides written\n");
	EXPECT_EQ(readFile(s.dir.path + "/whole.sec"), sector);
}

// The writing itself, without a window.
std::string writeSides(const std::string &path, const std::vector<BorderSegment> &marked)
{
	static BorderAddition addition;
	CapturedStderr captured;
	writeBorderSides("hxm", path.c_str(), marked.data(), marked.size(), &addition);
	return captured.text();
}

const BorderSegment top0101 = { 40, 26, 100, 26 };

TEST(BorderFile, ALinkIsFollowedAndTheLinkKept)
{
	TempDir dir;
	ASSERT_EQ(mkdir((dir.path + "/real").c_str(), 0755), 0);
	writeFile(dir.path + "/real/map.dat", "@Title");
	ASSERT_EQ(symlink("real/map.dat", (dir.path + "/link.dat").c_str()), 0);
	EXPECT_EQ(writeSides(dir.path + "/link.dat", { top0101 }),
	          "hxm: wrote 1 border side to " + dir.path + "/link.dat\n");
	struct stat status;
	ASSERT_EQ(lstat((dir.path + "/link.dat").c_str(), &status), 0);
	EXPECT_TRUE(S_ISLNK(status.st_mode));
	EXPECT_EQ(readFile(dir.path + "/real/map.dat"), "@Title\n^0101 0\n");
	EXPECT_EQ(filesIn(dir.path + "/real"), std::vector<std::string>{ "map.dat" });
}

TEST(BorderFile, WhatCannotBeReplacedIsSaidWithItsNameMadeVisible)
{
	TempDir dir;
	std::string strange = dir.path + "/a\x1b[2Jb.dat", fifo = dir.path + "/fifo";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
	ASSERT_EQ(mkdir((dir.path + "/folder").c_str(), 0755), 0);
	const struct {
		std::string path, said;
	} cases[] = {
		{ strange, "hxm: Cannot write " + dir.path + "/a\\x1b[2Jb.dat: No such file or directory\n" },
		{ fifo, "hxm: Cannot write " + fifo + ": not a regular file\n" },
		{ dir.path + "/folder", "hxm: Cannot write " + dir.path + "/folder: Is a directory\n" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(writeSides(c.path, { top0101 }), c.said);
	EXPECT_EQ(filesIn(dir.path), (std::vector<std::string>{ "fifo", "folder" }));
	// A file whose name fills NAME_MAX still gets a temporary name beside it.
	std::string longName = dir.path + "/" + std::string(NAME_MAX - 4, 'x') + ".dat";
	writeFile(longName, "");
	EXPECT_EQ(writeSides(longName, { top0101 }), "hxm: wrote 1 border side to " + longName + "\n");
	EXPECT_EQ(readFile(longName), "^0101 0\n");
}

}  // namespace
