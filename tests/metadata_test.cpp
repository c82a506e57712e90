// Sector metadata: what a small file of our own yields, the elements that
// are skipped, and the files that are refused with the line to look at.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "sector/metadata.h"

namespace {

// Returns 1 for a file read, 0 for one refused and -1 when no stream could be opened, so a test
// comparing with 0 does not mistake a failed setup for a refusal.
int readText(const std::string &text, SectorMetadata &metadata, std::string &error)
{
	FILE *input = fmemopen((void *)text.data(), text.size() ? text.size() : 1, "r");
	if (!input)
		return -1;
	// The one byte offered is the string's terminator; consuming it leaves the reader at the end
	// of input.
	if (text.empty())
		fgetc(input);   // an empty stream: fmemopen wants one byte
	bool ok = readMetadata(input, metadata, error);
	fclose(input);
	return ok;
}

void expectHex(SectorHex hex, int column, int row)
{
	EXPECT_EQ(hex.column, column);
	EXPECT_EQ(hex.row, row);
}

// A fixture of the sector folder; its reason when it cannot be read.
std::string readFixture(const char *name, SectorMetadata &metadata)
{
	FILE *input = fopen((std::string(FIXTURES "/sector/") + name).c_str(), "r");
	if (!input)
		return std::string("cannot open ") + name;
	std::string error;
	bool ok = readMetadata(input, metadata, error);
	fclose(input);
	return ok ? "" : error;
}

TEST(Metadata, ReadsNamesRoutesAndBorders)
{
	SectorMetadata metadata;
	ASSERT_EQ(readFixture("sample-metadata.xml", metadata), "");
	EXPECT_EQ(metadata.name, "Cindermark Reach");
	EXPECT_EQ(metadata.subsectorNames[0], "Ferr\xc3\xa9 Deep");
	EXPECT_EQ(metadata.subsectorNames[2], "Vantor");
	for (int i : { 1, 3, 15 })
		EXPECT_EQ(metadata.subsectorNames[i], "");

	ASSERT_EQ(metadata.routes.size(), 3u);
	expectHex(metadata.routes[0].start, 24, 1);
	expectHex(metadata.routes[0].end, 24, -1);
	expectHex(metadata.routes[1].start, 1, 2);
	expectHex(metadata.routes[1].end, 2, 1);
	expectHex(metadata.routes[2].start, 32, 40);
	expectHex(metadata.routes[2].end, 33, 41);

	ASSERT_EQ(metadata.borders.size(), 2u);
	ASSERT_EQ(metadata.borders[0].perimeter.size(), 5u);
	expectHex(metadata.borders[0].perimeter[2], 9, 2);
	expectHex(metadata.borders[1].perimeter[0], 0, 0);
	// Index Q, the offset 2, the hex 01o1, a route without a start, the border
	// with 01X2 and the empty one.
	EXPECT_EQ(metadata.unreadable, 6);
}

// Each border's polity as written; the labels with a hex and text; of the
// stylesheet, only the border colours.
TEST(Metadata, PolitiesLabelsAndTheStylesheetsBorderColours)
{
	SectorMetadata metadata;
	ASSERT_EQ(readFixture("polities.xml", metadata), "");
	ASSERT_EQ(metadata.borders.size(), 6u);
	const MetadataBorder &first = metadata.borders[0];
	EXPECT_EQ(first.allegiance, "CsIm");
	EXPECT_EQ(first.label, "Orrin Compact");
	EXPECT_EQ(first.colour, "#c02020");
	EXPECT_TRUE(first.labelPlaced);
	expectHex(first.labelHex, 3, 3);
	EXPECT_EQ(metadata.borders[1].label, "Vossine League");
	EXPECT_FALSE(metadata.borders[1].labelPlaced);
	EXPECT_EQ(metadata.borders[1].colour, "");
	EXPECT_EQ(metadata.borders[4].allegiance, "");
	EXPECT_FALSE(metadata.borders[5].labelPlaced);   // 01x1 is no hex
	ASSERT_EQ(metadata.labels.size(), 1u);
	EXPECT_EQ(metadata.labels[0].text, "Drift Wastes");
	EXPECT_EQ(metadata.labels[0].colour, "#208020");
	expectHex(metadata.labels[0].hex, 7, 8);
	using Colours = std::vector<std::pair<std::string, std::string>>;
	EXPECT_EQ(metadata.borderColours, (Colours{ { "Vo", "#6020a0" } }));
	EXPECT_EQ(metadata.unreadable, 2);   // the empty label and the one without a hex
}

TEST(Metadata, RefusedFilesNameTheLine)
{
	FILE *input = fopen(FIXTURES "/sector/malformed-metadata.xml", "r");
	ASSERT_TRUE(input);
	SectorMetadata metadata;
	// A refused file must also clear what the caller's object held before.
	metadata.name = "stale";
	std::string error;
	EXPECT_FALSE(readMetadata(input, metadata, error));
	fclose(input);
	EXPECT_EQ(error, "line 6: mismatched tag");
	EXPECT_EQ(metadata.name, "");

	std::string manyBorders = "<Sector><Borders>";
	for (int i = 0; i <= maxMetadataBorders; i++)
		manyBorders += "\n<Border>0101</Border>";
	const struct { std::string text, error; } cases[] = {
		{ "", "line 1: no element found" },
		{ "<Sector>\n<Name>A &undefined; B</Name></Sector>", "line 2: undefined entity" },
		{ "<?xml version=\"1.0\"?>\n<Subsector/>", "line 2: the root element is <Subsector>, not <Sector>" },
		{ "<!DOCTYPE Sector [\n<!ENTITY a \"aaaaaaaaaa\">\n]>\n<Sector><Name>&a;</Name></Sector>",
		  "line 2: entity declarations are not accepted" },
		{ "<Sector>\n\n<Name>" + std::string(maxNameBytes + 1, 'n') + "</Name></Sector>",
		  "line 3: an element's text is longer than 1024 bytes" },
		{ manyBorders + "</Borders></Sector>", "line 1002: more than 1000 borders" },
		{ "<Sector>" + std::string(maxMetadataBytes, ' ') + "</Sector>", "line 1: larger than 4194304 bytes" },
		{ "<Sector><Name>a</Name></Sector><Sector/>", "line 1: junk after document element" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(readText(c.text, metadata, error), 0) << c.error;
		EXPECT_EQ(error, c.error);
	}
	// Just inside the bounds is read.
	std::string routes = "<Sector><Routes>";
	// Builds exactly the permitted number of routes, all on one line; the text is left open so
	// that both endings below can reuse it.
	for (int i = 0; i < maxMetadataRoutes; i++)
		routes += "<Route Start=\"0101\" End=\"0102\"/>";
	EXPECT_EQ(readText(routes + "</Routes><Name>" + std::string(maxNameBytes, 'n') + "</Name></Sector>", metadata, error), 1) << error;
	EXPECT_EQ(metadata.routes.size(), size_t(maxMetadataRoutes));
	EXPECT_EQ(metadata.name.size(), size_t(maxNameBytes));
	// One route more than the text just accepted, so the refusal comes from the count alone.
	EXPECT_EQ(readText(routes + "<Route Start=\"0101\" End=\"0102\"/></Routes></Sector>", metadata, error), 0);
	EXPECT_EQ(error, "line 1: more than 10000 routes");
}

} // namespace
