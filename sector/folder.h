// A folder of hxm's own subsector files read as one sector, for hxm-print
// and for hxm: "A.dat", "C-Regina.dat", as hxm-sector -a writes them.
#ifndef HXM_SECTOR_FOLDER_H
#define HXM_SECTOR_FOLDER_H

#include <cstdio>
#include <string>

#include "scene/scene.h"

// The subsector a file of the folder holds, 0 (A) to 15 (P): a name that is
// its letter, in either case, alone or followed by '-', '_' or a blank and
// more, and ends in ".dat", in any case. -1 for any other name ("A", "A.txt",
// "Aslan.dat", ".A.dat").
int subsectorOfFileName(const std::string &name);

// The folder's own name, UTF-8: "spin" for "maps/spin/", and for "." in it;
// empty for "/".
std::string folderName(const std::string &path);

// Reads each subsector file of the folder as hxm reads it into its
// subsector of `map`; a missing one is empty and titled "Subsector C".
// Each subsector's name is its title's, as hxm-sector writes titles
// ("Regina" of "Regina (Spinward Marches)"; none of "Spinward Marches,
// subsector C"). The files' routes and border sides are placed in the
// sector, each once: a route to a hex beyond its file's subsector leads into
// that neighbour. `sectorName` is the folder's name. The reader's messages
// about lines go to standard error, the folder's to `messages`; all begin
// with `program`. False, said, when the folder cannot be listed, holds
// no subsector file or two of one letter, or a file cannot be read.
bool readSubsectorFolder(const std::string &path, const char *program, FILE *messages, SectorMap *map,
                         std::string *sectorName);

#endif
