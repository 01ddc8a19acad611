#include "core/storage/cp932_codec.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

// One converter per direction and thread; opening a converter costs far more than using it.
class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t handle() const { return m_handle; }
    void reset() const { iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_handle;
};

const Converter& encoder()
{
    thread_local Converter converter("CP932", "UTF-16LE");
    return converter;
}

bool isAscii(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// Every cp932 character in lookup tables built from the system converter: decoding a field is then
// a table walk instead of a converter call per field. The table of a lead byte is built the first
// time a character of it is met, so that a command that meets few of them (a filter of the
// ledger, the settings of a start) does not pay for all of them.
constexpr char16_t Invalid = 0xFFFF;

const Converter& decoder()
{
    thread_local Converter converter("UTF-16LE", "CP932");
    return converter;
}

// The UTF-16 unit of one cp932 byte sequence, or Invalid when it is not exactly one character.
char16_t convertOne(const Converter& conv, const char* bytes, size_t length)
{
    conv.reset();
    char16_t unit[2] = {Invalid, Invalid};
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    char* out = reinterpret_cast<char*>(unit);
    size_t outLeft = sizeof(unit);
    if (iconv(conv.handle(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0
        || outLeft != sizeof(char16_t)) {
        return Invalid;
    }
    return unit[0];
}

class DecodeTable {
public:
    DecodeTable()
    {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            m_single[static_cast<size_t>(b)] = b < 0x80 ? char16_t(b)
                : Cp932::isLeadByte(static_cast<unsigned char>(b)) ? Invalid
                                                                    : convertOne(decoder(), &byte, 1);
        }
    }
    char16_t single(unsigned char byte) const { return m_single[byte]; }
    // The characters of a lead byte, indexed by the trail byte (Invalid where there is none).
    const char16_t* pairs(unsigned char lead) const
    {
        std::call_once(m_rowReady[lead], [this, lead] {
            char16_t* row = &m_pairs[lead * 256u];
            std::fill(row, row + 256, Invalid);
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                row[trail] = convertOne(decoder(), bytes, 2);
            }
        });
        return &m_pairs[lead * 256u];
    }

private:
    std::array<char16_t, 256> m_single{};
    // Uninitialised until a lead byte's row is built: the pages of rows never met are not touched.
    const std::unique_ptr<char16_t[]> m_pairs{new char16_t[256 * 256]};
    mutable std::array<std::once_flag, 256> m_rowReady;
};

const DecodeTable& decodeTable()
{
    static const DecodeTable table;
    return table;
}

// The UTF-16 unit of the character at `in` (`left` bytes from there) and its length in bytes; a
// byte that starts no character gives Invalid and length 1.
inline char16_t nextCharacter(const DecodeTable& table, const unsigned char* in, qsizetype left, int& length)
{
    const unsigned char b = in[0];
    length = 1;
    if (b < 0x80)
        return b;
    if (Cp932::isLeadByte(b) && left > 1) {
        const char16_t unit = table.pairs(b)[in[1]];
        if (unit != Invalid) {
            length = 2;
            return unit;
        }
    }
    return table.single(b);
}

} // namespace

namespace Cp932 {

QString decode(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    if (isAscii(data, size))
        return QString::fromLatin1(data, size);

    const DecodeTable& table = decodeTable();
    QString result(size, Qt::Uninitialized); // never more UTF-16 units than bytes
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    qsizetype i = 0;
    qsizetype n = 0;
    while (i < size) {
        int length = 1;
        const char16_t unit = nextCharacter(table, in + i, size - i, length);
        // An invalid byte: one replacement, then the next byte.
        out[n++] = unit != Invalid ? unit : u'\uFFFD';
        i += length;
    }
    result.truncate(n);
    return result;
}

QByteArray encode(const QString& text)
{
    if (text.isEmpty())
        return {};
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLatin1();

    const Converter& conv = encoder();
    conv.reset();
    QByteArray result(text.size() * 2, Qt::Uninitialized); // at most two bytes per unit
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* out = result.data();
    size_t outLeft = static_cast<size_t>(result.size());
    while (inLeft > 0) {
        if (iconv(conv.handle(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break;
        // A character cp932 cannot hold (or a lone surrogate): '?' in its place.
        const char16_t unit = *reinterpret_cast<const char16_t*>(in);
        const size_t skip = (QChar::isHighSurrogate(unit) && inLeft >= 4) ? 4 : 2;
        *out++ = '?';
        --outLeft;
        in += skip;
        inLeft -= skip;
        conv.reset();
    }
    result.truncate(out - result.data());
    return result;
}

QString storedForm(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text;
    // Usually the whole text round-trips: no '?' appears that was not there before.
    const QString whole = decode(encode(text));
    if (whole.count(u'?') == text.count(u'?'))
        return whole;
    // Otherwise character by character, keeping those that would become '?'.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        const QByteArray bytes = encode(character);
        result += (bytes == "?" && character != u"?") ? character : decode(bytes);
    }
    return result;
}

bool isValid(const char* data, qsizetype size)
{
    if (isAscii(data, size))
        return true;
    // Exactly where decode() would put a replacement, without making the text.
    const DecodeTable& table = decodeTable();
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    for (qsizetype i = 0; i < size;) {
        int length = 1;
        if (nextCharacter(table, in + i, size - i, length) == Invalid)
            return false;
        i += length;
    }
    return true;
}

QByteArray cutToWidth(const QByteArray& bytes, qsizetype width)
{
    if (bytes.size() <= width)
        return bytes;
    qsizetype end = 0;
    while (end < bytes.size()) {
        const qsizetype step = isLeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
        if (end + step > width)
            break;
        end += step;
    }
    return bytes.left(end);
}

QString missingCharacters(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii || decode(encode(text)) == text)
        return {};
    QString missing;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (!missing.contains(character) && character != u"?" && encode(character) == "?")
            missing += character;
    }
    return missing;
}

} // namespace Cp932
