// Every dump byte for byte as the renderer and the dump writer made it when
// these checksums were taken, on the three kinds of screen the program meets.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "interaction/panel.h"
#include "support.h"

namespace {

uint64_t checksum(const std::string &bytes)
{
	uint64_t hash = 0xcbf29ce484222325u;   // FNV-1a
	for (unsigned char c : bytes)
		hash = (hash ^ c) * 0x100000001b3u;
	return hash;
}

struct Case {
	std::string path;
	std::vector<std::string> options;
};

const Case cases[] = {
	{ fixture("two-worlds.dat"), {} },
	{ fixture("full.dat"), {} },
	{ fixture("full.dat"), { "-bw" } },
	{ fixture("full.dat"), { "-rc", "black", "-bc", "nosuchcolour", "-bg", "navy", "-fg", "yellow" } },
	{ fixture("../../examples/verdant-reach.dat"), {} },
	// The checks of a hand-written file only speak: its map is the one drawn
	// before there were any.
	{ fixture("mistakes.dat"), {} },
};

const char *const depths[] = { "24", "16", "8" };

// Checksums by depth, then by case.
const uint64_t expected[3][6] = {
	{ 0xf9eef593935e3b66, 0x23e715968142f8d2, 0x699f30fc12f77766,
	  0x4c30ee2ad6bc5932, 0x9e44429331e9c926, 0x7bd87c7e7c9422e0 },
	{ 0x6970519afbc94992, 0xd5581fa5ad66b2b0, 0x1686a07383181a26,
	  0x488ed9f54e0a0618, 0x65a40e7e94851377, 0x325ba2b748b80610 },
	{ 0x8737b8def2553efb, 0x4cf4c463c3812a1b, 0xaed43d760f3d1305,
	  0x7c856840e5fb4562, 0xf2d2d2fa7f2afe08, 0x19a34d4db7cb2823 },
};

TEST(Sameness, PrintOnlyDumpsOnTrueAndPseudoColorScreens)
{
	// A fresh server for each: on a PseudoColor screen the cells a run gets
	// depend on what earlier clients took and gave back.
	for (int d = 0; d < 3; d++)
		for (int i = 0; i < 6; i++) {
			ScopedServer server({ "-screen", "0", std::string("1280x1200x") + depths[d] });
			TempDir dir;
			std::vector<std::string> args = cases[i].options;
			args.push_back("-p");
			args.push_back(cases[i].path);
			RunResult run = runHxm(args, { dir.path, server.server.name, "", 0 });
			EXPECT_EQ(run.status, 0) << run.errors;
			uint64_t sum = checksum(readFile(dir.path + "/hxm.xwd"));
			EXPECT_EQ(sum, expected[d][i]) << "depth " << depths[d] << ", case " << i << ": 0x"
			                               << std::hex << sum;
		}
}

// PRINT MAP from the panel writes what -p writes, and after marking and a
// toggle the map as shown then.
TEST(Sameness, PrintMapFromThePanel)
{
	Session s;
	startSession(&s, { fixture("full.dat") });
	EXPECT_TRUE(findWindow(s.display, "PANEL", 5000));
	std::string dump = s.dir.path + "/hxm.xwd";
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	EXPECT_TRUE(waitForFile(dump, 5000));
	EXPECT_EQ(checksum(readFile(dump)), expected[0][1]);
	remove(dump.c_str());
	clickAt(s.display, buttonX(), buttonY(markBorderButton), 1);
	clickAt(s.display, rootX(223), rootY(129), 1);
	clickAt(s.display, rootX(283), rootY(131), 1);
	clickAt(s.display, rootX(313), rootY(178), 3);
	clickAt(s.display, buttonX(), buttonY(allegianceButton), 1);
	clickAt(s.display, buttonX(), buttonY(printMapButton), 1);
	EXPECT_TRUE(waitForFile(dump, 5000));
	uint64_t sum = checksum(readFile(dump));
	EXPECT_EQ(sum, 0x4a9eecb207da9553u) << std::hex << sum;
}

} // namespace
