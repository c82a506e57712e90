// Text of the sector files: bounded lines, UTF-8 with a Latin-1 fall-back,
// and the Latin-1 that hxm draws with.
#ifndef HXM_SECTOR_TEXT_H
#define HXM_SECTOR_TEXT_H

#include <cstdio>
#include <string>
#include <vector>

// No sector line comes near this; longer ones are reported, never read.
enum { maxLineLength = 1000 };

struct InputLine {
	std::string text;   // without its line end, at most maxLineLength bytes
	bool overlong;      // the line ran past maxLineLength; the rest was dropped
	bool zeroByte;      // it held a zero byte
};

// Reads the next line; false at end of input or on a read error.
bool readLine(FILE *input, InputLine &line);

// The line as valid UTF-8: a byte that does not start a valid sequence is
// read as the Latin-1 character it stands for.
std::string asUtf8(const std::string &bytes);
// Where each character of valid UTF-8 text starts, and the text's end.
std::vector<size_t> characterStarts(const std::string &utf8);
// Latin-1 for hxm's fonts: characters Latin-1 lacks are transliterated to
// ASCII or become '?'; control characters become blanks.
std::string toLatin1(const std::string &utf8);
// Latin-1 bytes as UTF-8, for messages.
std::string fromLatin1(const std::string &latin1);
// The text with each control character (C0, DEL, C1, as a byte or as UTF-8)
// written as \xhh, so that quoting input cannot drive a terminal.
std::string escapedControls(const std::string &text);
// The texts escaped, as a message lists them: "a", "a and b", "a, b and c".
std::string listedWithAnd(const std::vector<std::string> &texts);
// At most `count` characters of valid UTF-8 text.
std::string firstCharacters(const std::string &utf8, size_t count);

std::string trim(const std::string &text);
std::string lower(std::string text);
std::vector<std::string> split(const std::string &text, char separator);
// The words of the text, split at white space, and where each begins.
struct Token {
	std::string text;
	size_t offset;
};
std::vector<Token> tokens(const std::string &text);
std::vector<std::string> words(const std::string &text);
bool allDigits(const std::string &text);

// One line of a usage text's option list, as both tools write them: a tab,
// the option and its value, tabs to column 32, the help, a line end.
std::string usageEntry(const std::string &option, const std::string &help);
// The closing entries every usage text has: --help and --version.
std::string helpAndVersionEntries();

#endif
