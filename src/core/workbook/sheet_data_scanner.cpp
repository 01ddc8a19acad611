/*
 * Scans the bytes inside sheetData piece by piece. scan joins any tail carried from the last piece
 * to the new one and calls run, which hands each token to text, startTag or endTag. Each gives its
 * events and returns Done, returns Incomplete when the piece ends mid-token, or returns Unsure for
 * bytes it leaves to expat. run turns these into an Outcome and a count of used bytes, and scan
 * keeps the unused tail in m_carry. Open element names are stacked in m_open so that end tags can
 * be matched and named.
 */
#include "core/workbook/sheet_data_scanner.h"

#include <cstring>

namespace {

// A token longer than this (a tag of countless attributes, say) is left to expat.
constexpr size_t MaxCarry = 64 * 1024;
// Elements open inside <sheetData> at most; a deeper nesting is left to expat.
constexpr size_t MaxOpen = 256;
// The longest entity or character reference taken ("&#x10FFFF;" with a few leading zeros).
constexpr ptrdiff_t MaxReference = 16;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII names only; a name with other characters is left to expat.
bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// The length of the well-formed UTF-8 sequence of an XML character at `p`; 0 when the bytes end
// before it does; -1 when it is no such sequence (overlong, a surrogate, U+FFFE, U+FFFF, beyond
// U+10FFFF), which expat refuses.
int utf8Sequence(const unsigned char* p, const unsigned char* end)
{
    // low and high narrow the second byte's range. They refuse overlong forms (after E0 or F0),
    // surrogates (after ED) and code points beyond U+10FFFF (after F4), while lead bytes 80..C1
    // and F5..FF are refused outright.
    const unsigned c = p[0];
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c == 0xE0) {
        length = 3;
        low = 0xA0;
    } else if (c == 0xED) {
        length = 3;
        high = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
        length = 3;
    } else if (c == 0xF0) {
        length = 4;
        low = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        length = 4;
    } else if (c == 0xF4) {
        length = 4;
        high = 0x8F;
    } else {
        return -1;
    }
    // Checked before p[1] is read, so a sequence cut at the end of the piece reports 0 and is kept
    // for the next piece.
    if (end - p < length)
        return 0;
    if (p[1] < low || p[1] > high)
        return -1;
    for (int k = 2; k < length; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF)
            return -1;
    // EF BF BE and EF BF BF are the encodings of U+FFFE and U+FFFF.
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF))
        return -1;
    return length;
}

bool isXmlChar(unsigned long c)
{
    // The Char production of XML 1.0: tab, line feed, carriage return and the ranges that leave
    // out surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 of a character reference's character into `out`; its length.
int encodeUtf8(unsigned long c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    // Only reached for values that passed isXmlChar, so c is at most 0x10FFFF and four bytes
    // always suffice.
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// The text of the reference between '&' and ';' into `out` (its length), or -1 when it is none
// the scanner takes.
int decodeReference(const char* name, const char* end, char* out)
{
    const size_t length = size_t(end - name);
    // The whole name must match, so "am" or "ampx" match no entity.
    const auto is = [&](const char* entity) { return length == std::strlen(entity) && std::memcmp(name, entity, length) == 0; };
    if (is("amp"))
        return out[0] = '&', 1;
    if (is("lt"))
        return out[0] = '<', 1;
    if (is("gt"))
        return out[0] = '>', 1;
    if (is("quot"))
        return out[0] = '"', 1;
    if (is("apos"))
        return out[0] = '\'', 1;
    // Only a lower-case 'x' marks hex, so "&#X41;" fails at the 'X' and is left to expat.
    if (length < 2 || name[0] != '#')
        return -1;
    const bool hex = name[1] == 'x';
    const char* digit = name + (hex ? 2 : 1);
    // At most eight digits keep the value below 2^32 in either base, so the loop cannot overflow.
    // For example, "#x1F600" gives 0x1F600, which encodes in 4 bytes.
    if (digit == end || end - digit > 8)
        return -1;
    unsigned long value = 0;
    for (; digit < end; ++digit) {
        const char c = *digit;
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0)
            return -1;
        value = value * (hex ? 16 : 10) + unsigned(v);
    }
    // Rejects references to characters XML forbids, such as "&#0;" or "&#xD800;".
    if (!isXmlChar(value))
        return -1;
    return encodeUtf8(value, out);
}

} // namespace

SheetDataScanner::SheetDataScanner(std::string dataName) : m_dataName(std::move(dataName)) {}

SheetDataScanner::Outcome SheetDataScanner::scan(const char* data, size_t size, SheetXmlEvents& events)
{
    Outcome outcome = Outcome::More;
    // Without a carry the piece is scanned in place and only its cut tail is copied. With a carry,
    // both are joined in a fresh buffer because a token may straddle them.
    if (m_carry.empty()) {
        const size_t used = run(data, data + size, events, outcome);
        // Only More keeps the unused tail; after Ended, Stopped or Unsure, m_carry is left empty.
        if (outcome == Outcome::More)
            m_carry.assign(data + used, size - used);
    } else {
        std::string buffer;
        buffer.swap(m_carry);
        buffer.append(data, size);
        const size_t used = run(buffer.data(), buffer.data() + buffer.size(), events, outcome);
        if (outcome == Outcome::More)
            m_carry.assign(buffer, used);
    }
    // A carry beyond MaxCarry means one token has run on for 64 KiB; answering Unsure hands the
    // part to expat instead of growing the buffer further.
    if (outcome == Outcome::More && m_carry.size() > MaxCarry)
        return Outcome::Unsure;
    return outcome;
}

size_t SheetDataScanner::run(const char* begin, const char* end, SheetXmlEvents& events, Outcome& outcome)
{
    const char* at = begin;
    while (at < end) {
        Token token = Token::Done;
        const char* next = at;
        bool ended = false;
        // A '<' with no byte after it cannot be classified yet, so it waits for the next piece.
        if (*at != '<')
            token = text(next, end, events); // `next` is where it stopped, also when cut
        else if (end - at < 2)
            token = Token::Incomplete;
        else if (at[1] == '/')
            token = endTag(next, end, events, ended);
        else if (at[1] == '!' || at[1] == '?')
            token = Token::Unsure;
        else
            token = startTag(next, end, events);
        if (token == Token::Unsure) {
            outcome = Outcome::Unsure;
            return size_t(at - begin);
        }
        if (token == Token::Incomplete) {
            outcome = Outcome::More;
            // A cut text token has already given its events up to `next`, so the carry starts
            // there. A cut tag gave none and restarts at its '<'.
            return size_t((*at == '<' ? at : next) - begin);
        }
        at = next;
        // Checked after every token, so no event follows a handler's stop within this piece.
        if (events.stopped()) {
            outcome = Outcome::Stopped;
            return size_t(at - begin);
        }
        if (ended) {
            outcome = Outcome::Ended;
            return size_t(at - begin);
        }
    }
    outcome = Outcome::More;
    return size_t(end - begin);
}

// Gives plain runs of text in pieces split at each reference, with the decoded character in
// between. It stops at '<', at a sequence cut by the piece end (Incomplete) or at bytes it does
// not take (Unsure), and moves `at` to where it stopped.
SheetDataScanner::Token SheetDataScanner::text(const char*& at, const char* end, SheetXmlEvents& events)
{
    const char* run = at; // the start of the plain text not given yet
    const char* p = at;
    const auto give = [&](const char* upTo) {
        if (upTo > run)
            events.text(run, int(upTo - run));
    };
    Token token = Token::Done;
    while (p < end && *p != '<') {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            const int length = utf8Sequence(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end));
            if (length < 0) {
                token = Token::Unsure;
                break;
            }
            if (length == 0) {
                token = Token::Incomplete;
                break;
            }
            p += length;
        } else if (c == '&') {
            // The search for ';' is bounded by MaxReference. When no ';' turns up, the result is
            // Unsure if 16 bytes were available and Incomplete if the piece ended sooner.
            const char* semicolon = static_cast<const char*>(std::memchr(p, ';', size_t(std::min(end - p, MaxReference))));
            if (!semicolon) {
                token = end - p < MaxReference ? Token::Incomplete : Token::Unsure;
                break;
            }
            char decoded[4];
            const int length = decodeReference(p + 1, semicolon, decoded);
            if (length < 0) {
                token = Token::Unsure;
                break;
            }
            // The plain text before the '&' is given first, so the pieces keep document order.
            give(p);
            events.text(decoded, length);
            p = semicolon + 1;
            run = p;
        } else if (c == ']') {
            // "]]>" may not stand in text.
            if (p + 1 < end && p[1] != ']') {
                // A single ']' is plain. For "]]" the third byte decides, as in "a]]b": the first
                // ']' sees 'b' after the pair and moves on. If the piece ends before the deciding
                // byte, the ']' waits for the next piece.
                ++p;
            } else if (p + 2 < end) {
                if (p[2] == '>') {
                    token = Token::Unsure;
                    break;
                }
                ++p;
            } else {
                token = Token::Incomplete;
                break;
            }
        } else if (c < 0x20 && c != '\t' && c != '\n') {
            // A carriage return is a line end expat normalises; the other controls are no XML.
            token = Token::Unsure;
            break;
        } else {
            ++p;
        }
    }
    // Text before a stop is given even on Incomplete, which is why run restarts a cut text token
    // from `at` here.
    give(p);
    at = p;
    return token;
}

SheetDataScanner::Token SheetDataScanner::startTag(const char*& at, const char* end, SheetXmlEvents& events)
{
    // run ensures at least two bytes from `at`, so this byte exists.
    const char* p = at + 1;
    if (!isNameStart(*p))
        return Token::Unsure;
    const char* name = p;
    while (p < end && isNameChar(*p))
        ++p;
    // A name that reaches the piece end may go on in the next piece, so nothing is kept yet.
    if (p >= end)
        return Token::Incomplete;
    // m_tag holds the name, then each attribute's name and value, each ended by a null; m_tagParts
    // holds their offsets. For `<c r="A1" t="s">` it is "c\0r\0A1\0t\0s\0" with offsets 0, 2, 4,
    // 7, 9.
    m_tag.assign(name, size_t(p - name));
    m_tag.push_back('\0');
    m_tagParts.assign(1, 0);
    bool empty = false;
    for (;;) {
        bool space = false;
        while (p < end && isSpace(*p)) {
            ++p;
            space = true;
        }
        if (p >= end)
            return Token::Incomplete;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 >= end)
                return Token::Incomplete;
            if (p[1] != '>')
                return Token::Unsure;
            p += 2;
            empty = true;
            break;
        }
        // An attribute must follow whitespace, so `<c r="1"t="2">` is refused just as expat
        // refuses it.
        if (!space || !isNameStart(*p))
            return Token::Unsure;
        const char* attribute = p;
        while (p < end && isNameChar(*p))
            ++p;
        const size_t attributeLength = size_t(p - attribute);
        while (p < end && isSpace(*p))
            ++p;
        if (p >= end)
            return Token::Incomplete;
        if (*p != '=')
            return Token::Unsure;
        ++p;
        while (p < end && isSpace(*p))
            ++p;
        if (p >= end)
            return Token::Incomplete;
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return Token::Unsure;
        const char* value = ++p;
        // Values with an entity, a line break or a tab (which expat normalises), a non-ASCII
        // character or a '<' (no XML) are left to expat.
        while (p < end && *p != quote) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '<' || c == '&' || c < 0x20 || c >= 0x80)
                return Token::Unsure;
            ++p;
        }
        if (p >= end)
            return Token::Incomplete;
        // An attribute written twice is no XML.
        for (size_t k = 1; k < m_tagParts.size(); k += 2) {
            // Odd entries of m_tagParts are the offsets of attribute names; each value's offset
            // follows its name.
            const char* earlier = m_tag.data() + m_tagParts[k];
            if (std::strlen(earlier) == attributeLength && std::memcmp(earlier, attribute, attributeLength) == 0)
                return Token::Unsure;
        }
        m_tagParts.push_back(m_tag.size());
        m_tag.append(attribute, attributeLength);
        m_tag.push_back('\0');
        m_tagParts.push_back(m_tag.size());
        m_tag.append(value, size_t(p - value));
        m_tag.push_back('\0');
        ++p;
    }
    // The depth limit is checked before any event is given, so an over-deep element leaves all its
    // bytes to expat. An empty element adds no depth.
    if (!empty && m_openStarts.size() >= MaxOpen)
        return Token::Unsure;
    m_atts.clear();
    // Pointers into m_tag are taken only after every append, so no reallocation can move them.
    // They stay valid until the next start tag reuses m_tag.
    for (size_t k = 1; k < m_tagParts.size(); ++k)
        m_atts.push_back(m_tag.data() + m_tagParts[k]);
    m_atts.push_back(nullptr);
    // `at` is moved past the tag before the events, so the tag counts as used even if a handler
    // stops.
    at = p;
    events.start(m_tag.data(), m_atts.data());
    // An empty element gets its end event at once, unless the start handler has stopped the
    // reading.
    if (empty) {
        if (!events.stopped())
            events.end(m_tag.data());
    } else {
        // The name is copied into m_open because end events need it after m_tag has been reused
        // for later tags.
        m_openStarts.push_back(m_open.size());
        m_open.append(m_tag.data());
        m_open.push_back('\0');
    }
    return Token::Done;
}

SheetDataScanner::Token SheetDataScanner::endTag(const char*& at, const char* end, SheetXmlEvents& events, bool& ended)
{
    // run ensures these two bytes are "</", so the name starts after them.
    const char* p = at + 2;
    if (p >= end)
        return Token::Incomplete;
    if (!isNameStart(*p))
        return Token::Unsure;
    const char* name = p;
    while (p < end && isNameChar(*p))
        ++p;
    const size_t length = size_t(p - name);
    while (p < end && isSpace(*p))
        ++p;
    if (p >= end)
        return Token::Incomplete;
    if (*p != '>')
        return Token::Unsure;
    ++p;
    // The name must be that of the open element; the last one open is <sheetData>.
    const char* open = m_openStarts.empty() ? m_dataName.c_str() : m_open.data() + m_openStarts.back();
    // A mismatched end tag is not well-formed XML and is left to expat.
    if (std::strlen(open) != length || std::memcmp(open, name, length) != 0)
        return Token::Unsure;
    at = p;
    // The stored name is given, which equals the written one after the check above.
    events.end(open);
    if (m_openStarts.empty()) {
        ended = true;
    } else {
        // Cutting at the last start offset drops the name together with its null.
        m_open.resize(m_openStarts.back());
        m_openStarts.pop_back();
    }
    return Token::Done;
}
