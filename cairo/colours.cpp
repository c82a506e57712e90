#include "cairo/colours.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "scene/pens.h"
#include "sector/text.h"

const char *const colourDatabasePath = "/usr/share/X11/rgb.txt";

using ColourDatabase = std::unordered_map<std::string, Rgb>;

static std::string lowerCase(std::string text)
{
	for (char &c : text)
		c = std::tolower(static_cast<unsigned char>(c));
	return text;
}

// A decimal number after blanks, as a stream reads it.
static bool readNumber(char **text, int *value)
{
	char *end;
	errno = 0;
	long number = strtol(*text, &end, 10);
	if (end == *text || errno || number < INT_MIN || number > INT_MAX)
		return false;
	*text = end;
	*value = int(number);
	return true;
}

// Lines of "red green blue name", the name possibly with blanks; lines
// beginning with "!" are comments. A missing file is an empty database.
// Read with stdio: a string stream for each of its lines takes longer than
// drawing a map's text.
static ColourDatabase readDatabase(const std::string &path)
{
	ColourDatabase names;
	FILE *file = fopen(path.c_str(), "r");
	if (!file)
		return names;
	char *line = nullptr;
	size_t capacity = 0;
	while (getline(&line, &capacity, file) > 0) {
		int red, green, blue;
		char *rest = line;
		if (line[0] == '!' || !readNumber(&rest, &red) || !readNumber(&rest, &green) || !readNumber(&rest, &blue))
			continue;
		while (std::isspace(static_cast<unsigned char>(*rest)))
			rest++;
		std::string name(rest);
		while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
			name.pop_back();
		if (!name.empty() && red >= 0 && red < 256 && green >= 0 && green < 256 && blue >= 0 && blue < 256)
			names.emplace(lowerCase(name), Rgb{ uint8_t(red), uint8_t(green), uint8_t(blue) });
	}
	free(line);
	fclose(file);
	return names;
}

// Read once per run, and only when a name is looked up.
static const ColourDatabase &database(const std::string &path)
{
	static std::map<std::string, ColourDatabase> read;
	auto found = read.find(path);
	if (found == read.end())
		found = read.emplace(path, readDatabase(path)).first;
	return found->second;
}

// #rgb to #rrrrggggbbbb: each component's digits are its high bits.
static std::optional<Rgb> parseHexColour(const std::string &digits)
{
	size_t width = digits.size() / 3;
	if (digits.size() % 3 || width < 1 || width > 4)
		return std::nullopt;
	unsigned components[3];
	for (int c = 0; c < 3; c++) {
		unsigned value = 0;
		for (size_t i = 0; i < width; i++) {
			char digit = digits[c * width + i];
			if (!std::isxdigit(static_cast<unsigned char>(digit)))
				return std::nullopt;
			int lower = std::tolower(static_cast<unsigned char>(digit));
			value = value << 4 | (std::isdigit(lower) ? lower - '0' : lower - 'a' + 10);
		}
		components[c] = (value << (16 - 4 * width)) >> 8;
	}
	return Rgb{ uint8_t(components[0]), uint8_t(components[1]), uint8_t(components[2]) };
}

// A 16-bit component as its 8 bits, as the #rgb forms take them.
static uint8_t highByte(unsigned value)
{
	return uint8_t(value >> 8);
}

// "rgb:r/g/b": 1 to 4 hex digits each, scaled to the whole range, so
// that "f" and "ffff" are both full.
static bool scaledComponent(const std::string &digits, unsigned *value)
{
	if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
		return false;
	unsigned read = unsigned(strtoul(digits.c_str(), nullptr, 16)), top = (1u << (4 * digits.size())) - 1;
	*value = (read * 65535 + top / 2) / top;
	return true;
}

// "rgbi:r/g/b": intensities from 0 to 1, as decimal numbers.
static bool intensityComponent(const std::string &text, unsigned *value)
{
	char *end;
	double intensity = strtod(text.c_str(), &end);
	if (text.empty() || *end || std::isspace(static_cast<unsigned char>(text[0])) || !(intensity >= 0) ||
	    intensity > 1)
		return false;
	*value = unsigned(intensity * 65535 + 0.5);
	return true;
}

// The three components after a prefix, each read by `component`.
template <typename Component>
static std::optional<Rgb> parseComponents(const std::string &text, Component component)
{
	unsigned values[3];
	size_t start = 0;
	for (int c = 0; c < 3; c++) {
		size_t end = c < 2 ? text.find('/', start) : text.size();
		if (end == std::string::npos || !component(text.substr(start, end - start), &values[c]))
			return std::nullopt;
		start = end + 1;
	}
	return Rgb{ highByte(values[0]), highByte(values[1]), highByte(values[2]) };
}

namespace {
// The forms a colour may take besides a name; the prefixes in any case.
struct ColourForm {
	const char *prefix;
	std::optional<Rgb> (*parse)(const std::string &rest);
};
}  // namespace

static const ColourForm colourForms[] = {
	{ "#",     parseHexColour },
	{ "rgb:",  [](const std::string &rest) { return parseComponents(rest, scaledComponent); } },
	{ "rgbi:", [](const std::string &rest) { return parseComponents(rest, intensityComponent); } },
};

std::optional<Rgb> parseColour(const std::string &text, const std::string &databasePath)
{
	for (const ColourForm &form : colourForms) {
		size_t length = strlen(form.prefix);
		if (lowerCase(text.substr(0, length)) == form.prefix)
			return form.parse(text.substr(length));
	}
	const ColourDatabase &names = database(databasePath);
	auto found = names.find(lowerCase(text));
	if (found == names.end())
		return std::nullopt;
	return found->second;
}

PrintPalette resolvePalette(const ColourChoices &choices, const StyleRow &style, bool blackAndWhite,
                            const std::string &programName, const std::string &databasePath)
{
	PrintPalette palette;
	for (Rgb &colour : palette.colours)
		colour = blackRgb;
	palette.colours[background] = whiteRgb;
	for (const ColourOption &row : colourOptions) {
		const char *fallback = style.colours[row.slot] ? style.colours[row.slot] : row.defaultName;
		const std::optional<std::string> &choice = choices[row.slot];
		if (blackAndWhite || (!choice && !fallback))
			continue;
		std::string name = choice ? *choice : fallback;
		std::optional<Rgb> found = parseColour(name, databasePath);
		if (found)
			palette.colours[row.slot] = *found;
		else {
			fprintf(stderr, row.failure->unknown, programName.c_str(), escapedControls(name).c_str());
			fputs(row.failure->fallback, stderr);
		}
	}
	for (int slot = 0; slot < paletteSlots; slot++)
		palette.checkered[slot] = slotCheckeredWhenBlack(slot) && palette.colours[slot] == blackRgb;
	return palette;
}
