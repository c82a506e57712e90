// A sector as the scene draws it, for hxm-print and for hxm: told apart
// from a subsector file by what it holds, read by hxm-sector's readers, and
// turned into the records of a sector's canvas.
#ifndef HXM_SECTOR_SECTORMAP_H
#define HXM_SECTOR_SECTORMAP_H

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "sector/sector.h"

// Whether `input` holds a sector in a format hxm-sector reads: a
// delimited format, known by its header, or classic lines with at least one
// world. Says nothing; false also when it cannot be read.
bool isSectorFile(FILE *input);
// The same; when it is not, `unfit` says why each sector format did not fit
// (empty when the input holds no line with text).
bool isSectorFile(FILE *input, std::string *unfit);

// hxm-sector's messages, said as another program's: each line's
// "hxm-sector: " becomes "PROGRAM: ".
class RelayedMessages {
public:
	explicit RelayedMessages(const std::string &program);
	RelayedMessages(const RelayedMessages &) = delete;
	RelayedMessages &operator=(const RelayedMessages &) = delete;
	~RelayedMessages();

	FILE *stream() const { return stream_; }   // what the readers write to
	void send();                               // to standard error, what came since

private:
	std::string prefix_;
	FILE *stream_ = nullptr;
	char *buffer_ = nullptr;
	size_t size_ = 0, sent_ = 0;
};

// The sector's name, or "Sector"; UTF-8.
std::string sectorName(const Sector &sector);

// What a colour as written in the metadata is; nothing when it is none.
using ColourLookup = std::function<std::optional<Rgb>(const std::string &)>;

// The whole sector as the scene draws it: each subsector as hxm reads its
// file, its name in Latin-1 (none for a placeholder), and the sector's
// routes (each once), bordered regions with their polities' colours and
// names, and labels, 0-based, as many as the record holds.
bool fillSectorMap(const Sector &sector, SectorMap *map, const ColourLookup &lookup = nullptr);
// The routes, each once either way round, and the border sides as given,
// as many as the record holds, without polities.
void fillSectorLines(const std::vector<SectorRoute> &routes, const std::vector<HexSide> &sides, SectorMap *map);

// Reads the sector file `data` (named `path`) with its metadata, if any,
// into `sector` and `map`, hxm-sector's messages said as PROGRAM's, those
// of the end as of the `count` subsectors from `first` drawn; false, having
// said why, when that failed.
bool readSectorMap(FILE *data, const std::string &path, const char *metadataPath, const std::string &program,
                   int first, int count, Sector *sector, SectorMap *map, const ColourLookup &lookup = nullptr);

#endif
