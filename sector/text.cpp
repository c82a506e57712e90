/*
 * Reads lines and converts, splits and formats text for the sector readers and their messages.
 * Bytes of unknown encoding go through asUtf8 to become valid UTF-8, on which the character and
 * token functions work; toLatin1 turns the result into single bytes, with plain letters standing
 * in for characters Latin-1 lacks. decode underlies these conversions and reports an invalid
 * sequence as length 0, which callers treat as a single byte.
 */
#include "sector/text.h"

#include <cctype>
#include <cstring>

#include "subsector/visible.h"

bool readLine(FILE *input, InputLine &line)
{
	// The extra byte lets the length pass maxLineLength, which tells an overlong line from one
	// that just fits. The rest of such a line is read and dropped, so the next call starts at the
	// next line.
	char kept[maxLineLength + 1];
	size_t length = 0;
	int c;
	bool seen = false;
	line.zeroByte = false;
	while ((c = getc_unlocked(input)) != EOF && c != '\n') {
		seen = true;
		line.zeroByte |= c == '\0';
		if (length < sizeof kept)
			kept[length++] = c;
	}
	line.overlong = length > maxLineLength;
	if (line.overlong)
		length = maxLineLength;
	else if (length > 0 && kept[length - 1] == '\r')
		length--;
	line.text.assign(kept, length);
	// An empty line and a last line without a newline both count as lines; the end of input with
	// nothing read does not. A read error gives false even when some bytes arrived.
	return (seen || c == '\n') && !ferror(input);
}

// The valid UTF-8 sequence at `at`: its length, 0 if none, and its character.
static size_t decode(const std::string &text, size_t at, unsigned &code)
{
	return utf8Sequence(text.data() + at, text.size() - at, &code);
}

// Writes the lead byte for the character's range, then six bits per following byte: U+00E9 becomes
// 0xc3 0xa9.
static void encode(unsigned code, std::string &out)
{
	if (code < 0x80) {
		out += (char)code;
		return;
	}
	if (code < 0x800) {
		out += (char)(0xc0 | code >> 6);
	} else {
		if (code < 0x10000)
			out += (char)(0xe0 | code >> 12);
		else {
			out += (char)(0xf0 | code >> 18);
			out += (char)(0x80 | (code >> 12 & 0x3f));
		}
		out += (char)(0x80 | (code >> 6 & 0x3f));
	}
	out += (char)(0x80 | (code & 0x3f));
}

// Where the first byte that starts no valid sequence stands, or the end.
static size_t validPrefix(const std::string &bytes)
{
	size_t i = 0, length;
	unsigned code;
	while (i < bytes.size() && (length = decode(bytes, i, code)) > 0)
		i += length;
	return i;
}

std::string asUtf8(const std::string &bytes)
{
	// Text that is already valid is returned unchanged, which also makes a second call harmless.
	size_t valid = validPrefix(bytes);
	if (valid == bytes.size())
		return bytes;
	std::string out = bytes.substr(0, valid);
	for (size_t i = valid; i < bytes.size();) {
		unsigned code;
		size_t length = decode(bytes, i, code);
		if (length == 0) {
			// A byte that starts no valid sequence is read as Latin-1. Only that one byte is
			// consumed, so a valid sequence right after it is still kept: 0xe9 0x20 0xc3 0xa9
			// becomes 0xc3 0xa9 0x20 0xc3 0xa9.
			encode((unsigned char)bytes[i++], out);
			continue;
		}
		out.append(bytes, i, length);
		i += length;
	}
	return out;
}

std::string fromLatin1(const std::string &latin1)
{
	std::string out;
	for (char c : latin1)
		encode((unsigned char)c, out);
	return out;
}

std::string escapedControls(const std::string &text)
{
	// Room for four bytes per input byte and the final zero; the string is then cut to the length
	// actually written.
	std::string out(4 * text.size() + 1, '\0');
	out.resize(strlen(visibleText(text.data(), text.size(), &out[0])));
	return out;
}

std::vector<size_t> characterStarts(const std::string &utf8)
{
	std::vector<size_t> starts;
	// Bytes of the form 10xxxxxx continue a character and are skipped. The text's size is added as
	// a last entry, so n characters give n + 1 offsets: 0xc3 0xa9 0x61 gives 0, 2, 3.
	for (size_t i = 0; i < utf8.size(); i++)
		if (((unsigned char)utf8[i] & 0xc0) != 0x80)
			starts.push_back(i);
	starts.push_back(utf8.size());
	return starts;
}

std::string firstCharacters(const std::string &utf8, size_t count)
{
	std::vector<size_t> starts = characterStarts(utf8);
	// A count beyond the text picks the last offset, which is the whole text. The list is never
	// empty, so that offset exists.
	return utf8.substr(0, starts[count < starts.size() ? count : starts.size() - 1]);
}

// The letters of Latin Extended-A (U+0100-U+017F) without their marks.
static const char extendedA[] =
	"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
	"lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// Latin Extended Additional: pairs of capital and small letter, from U+1E00
// to U+1E95 and from U+1EA0 to U+1EF9.
static const char additionalFirst[] = "ABBBCDDDDDEEEEEFGHHHHHIIKKKLLLLMMMNNNNOOOOPPRRRRSSSSSTTTTUUUUUVVWWWWWXXYZZZ";
static const char additionalSecond[] = "AAAAAAAAAAAAEEEEEEEEIIOOOOOOOOOOOOUUUUUUUYYYY";

namespace {
// An inclusive range of characters that share one replacement.
struct Transliteration {
	unsigned first, last;
	const char *ascii;
};
}  // namespace

static const Transliteration punctuation[] = {
	{ 0x2bb, 0x2bc, "'" }, { 0x2010, 0x2015, "-" }, { 0x2018, 0x201b, "'" }, { 0x201c, 0x201f, "\"" },
	{ 0x2026, 0x2026, "..." }, { 0x2032, 0x2032, "'" }, { 0x2033, 0x2033, "\"" },
};

// Even indexes are capitals, odd ones small letters: U+1E0B has index 11, so letter 5, 'D', is
// returned as 'd'.
static std::string pairLetter(const char *capitals, unsigned index)
{
	char letter = capitals[index / 2];
	return std::string(1, index % 2 ? tolower((unsigned char)letter) : letter);
}

// The result may be empty, for a combining mark, or longer than one character, as for the
// ellipsis, so the output's length can differ from the number of characters. Anything not covered
// becomes "?".
static std::string transliterate(unsigned code)
{
	if (code >= 0x100 && code < 0x180)
		return std::string(1, extendedA[code - 0x100]);
	if (code >= 0x1e00 && code < 0x1e96)
		return pairLetter(additionalFirst, code - 0x1e00);
	if (code >= 0x1ea0 && code < 0x1efa)
		return pairLetter(additionalSecond, code - 0x1ea0);
	if (code >= 0x300 && code < 0x370)   // a combining mark: the letter before it stays
		return "";
	for (const Transliteration &entry : punctuation)
		if (code >= entry.first && code <= entry.last)
			return entry.ascii;
	return "?";
}

std::string toLatin1(const std::string &utf8)
{
	std::string out;
	for (size_t i = 0; i < utf8.size();) {
		unsigned code;
		size_t length = decode(utf8, i, code);
		if (length == 0) {   // not from asUtf8: take the byte as Latin-1
			code = (unsigned char)utf8[i];
			length = 1;
		}
		i += length;
		// Control characters, line breaks among them, become spaces before any other conversion.
		if (isControlCharacter(code))
			out += ' ';
		else
			out += code < 0x100 ? std::string(1, (char)code) : transliterate(code);
	}
	return out;
}

std::string trim(const std::string &text)
{
	// Only these four ASCII characters are trimmed, whereas tokens() also splits at Unicode white
	// space.
	size_t first = text.find_first_not_of(" \t\r\n");
	if (first == std::string::npos)
		return "";
	return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lower(std::string text)
{
	// tolower is undefined for negative values other than EOF, hence the cast for bytes above
	// 0x7f.
	for (char &c : text)
		c = tolower((unsigned char)c);
	return text;
}

std::vector<std::string> split(const std::string &text, char separator)
{
	// Empty fields are kept, so positions stay aligned with a header: "a,,b" gives three fields,
	// and an empty text gives one empty field.
	std::vector<std::string> fields;
	size_t start = 0, end;
	while ((end = text.find(separator, start)) != std::string::npos) {
		fields.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	fields.push_back(text.substr(start));
	return fields;
}

// The characters of Unicode's White_Space property.
static bool isWhiteSpace(unsigned code)
{
	return (code >= 0x09 && code <= 0x0d) || code == 0x20 || code == 0x85 || code == 0xa0 || code == 0x1680 ||
	       (code >= 0x2000 && code <= 0x200a) || code == 0x2028 || code == 0x2029 || code == 0x202f ||
	       code == 0x205f || code == 0x3000;
}

// The length of the white space character at `at`, 0 when there is none.
static size_t whiteSpaceAt(const std::string &text, size_t at)
{
	// An invalid sequence has length 0 and so counts as part of a word, not as white space.
	unsigned code;
	size_t length = decode(text, at, code);
	return length && isWhiteSpace(code) ? length : 0;
}

std::vector<Token> tokens(const std::string &text)
{
	std::vector<Token> found;
	for (size_t i = 0; i < text.size();) {
		if (size_t blank = whiteSpaceAt(text, i)) {
			i += blank;
			continue;
		}
		size_t start = i;
		// Moving by single bytes is enough, since a continuation byte starts no valid sequence and
		// cannot pass for white space. The start kept with each token is a byte offset: "  ab c"
		// gives "ab" at 2 and "c" at 5.
		while (i < text.size() && !whiteSpaceAt(text, i))
			i++;
		found.push_back({ text.substr(start, i - start), start });
	}
	return found;
}

std::vector<std::string> words(const std::string &text)
{
	std::vector<std::string> found;
	for (const Token &token : tokens(text))
		found.push_back(token.text);
	return found;
}

bool allDigits(const std::string &text)
{
	for (char c : text)
		if (!isdigit((unsigned char)c))
			return false;
	return !text.empty();
}

// The + 1 is the final zero. The two additional tables hold one letter per pair, hence half the
// range; a missing letter would shift all those after it.
static_assert(sizeof extendedA == 0x80 + 1 && sizeof additionalFirst == 0x96 / 2 + 1 &&
              sizeof additionalSecond == 0x5a / 2 + 1, "one letter per character");

std::string usageEntry(const std::string &option, const std::string &help)
{
	enum { helpColumn = 32 };
	std::string tabs = "\t";
	// Tab stops are 8 wide and the option starts at column 8. "--help" ends at 14, so its first
	// tab reaches 16 and two more reach 32. An option that ends at or past 32 still gets one tab,
	// and its help starts further right.
	for (size_t column = (8 + option.size()) / 8 * 8 + 8; column < helpColumn; column += 8)
		tabs += '\t';
	return "\t" + option + tabs + help + "\n";
}

std::string helpAndVersionEntries()
{
	return usageEntry("--help", "writes this text") + usageEntry("--version", "writes the name and the version");
}

std::string listedWithAnd(const std::vector<std::string> &texts)
{
	std::string text;
	// Three texts come out as "a, b and c", and an empty list as an empty string.
	for (size_t i = 0; i < texts.size(); i++)
		text += (i == 0 ? "" : i + 1 == texts.size() ? " and " : ", ") + escapedControls(texts[i]);
	return text;
}
