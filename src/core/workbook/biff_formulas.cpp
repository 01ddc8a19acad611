/*
 * Parses a compound file held in memory to find its workbook stream, then walks that stream's BIFF
 * records. The global records give the first worksheet's offset, whether it is hidden or active,
 * and which cell formats show dates. The first worksheet's own records then yield its formula
 * cells with their stored results. IsSoundCompoundFile checks the header counts and the whole
 * stream. Every read goes through u16 and u32, which give 0 outside the buffer. Every loop is
 * bounded by the file's sector count or the stream's size.
 */
#include "core/workbook/biff_formulas.h"

#include "core/workbook/date_number_format.h"

#include <cstring>
#include <map>
#include <string>

namespace {
// Sector value that ends a chain in the allocation tables.
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
// Formula records whose column is at or above this are skipped.
constexpr uint16_t MaxColumns = 256;

// Little-endian read: bytes 09 08 give 0x0809. Any position that would run past either end gives
// 0, so a damaged offset becomes a zero field rather than an out-of-range read.
uint16_t u16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

uint32_t u32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    // Gives the whole value, or 0 when any of its four bytes lies outside the buffer.
    return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16);
}

QString utf16At(const QByteArray& b, qsizetype at, int count)
{
    // Each character goes through u16, so characters past the buffer come back as zero characters
    // and the text keeps its length.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u16(b, at + 2 * i));
    return text;
}

// Follows a sector chain and joins the sectors; stops at the end mark, a bad sector or a loop.
QByteArray readChain(const QByteArray& source, const std::vector<uint32_t>& table, uint32_t start, int sectorSize,
                     qsizetype base, qsizetype limit)
{
    QByteArray out;
    uint32_t sector = start;
    // Follows at most table.size() + 1 sectors, so a chain that loops still ends.
    for (size_t steps = 0; sector != EndOfChain && steps <= table.size(); ++steps) {
        if (sector >= table.size())
            break;
        // base is where sector 0 starts: one sector in for the file, past the header, and 0 for
        // the mini stream.
        const qsizetype offset = base + qsizetype(sector) * sectorSize;
        if (offset < 0 || offset + sectorSize > source.size())
            break;
        // Appends whole sectors, then cuts the result to limit. A 700-byte stream in 512-byte
        // sectors takes two sectors and keeps 700 bytes.
        out.append(source.constData() + offset, sectorSize);
        if (out.size() >= limit)
            break;
        sector = table[sector];
    }
    return out.left(limit);
}
} // namespace

namespace {

// The workbook stream of a compound file, with what the container declares about it.
struct WorkbookStream {
    QByteArray bytes;
    // The size the directory entry gives. It can differ from bytes.size() when the chain is cut
    // short.
    uint32_t declaredSize = 0;
    // Set by the first directory entry named Workbook or Book; any later match is ignored.
    bool found = false;
    bool namesSound = true; // every directory name fits its 64-byte field and is whole characters
};

WorkbookStream findWorkbookStream(const QByteArray& file)
{
    WorkbookStream result;
    // Files under 512 bytes, or without the eight-byte signature, give an empty result.
    if (file.size() < 512 || std::memcmp(file.constData(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
        return result;
    // Only 512- or 4096-byte sectors are accepted, and mini sectors must be 64 bytes.
    const int shift = u16(file, 0x1E);
    const int miniShift = u16(file, 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6)
        return result;
    const int sectorSize = 1 << shift;
    // Every sector number read is kept only when it is below this count, so no table can point
    // outside the file.
    const qsizetype sectors = file.size() / sectorSize; // bounds every table below

    // The sector allocation table, from the header's list and the chain of further lists.
    std::vector<uint32_t> fatSectors;
    // The header lists up to 109 allocation table sectors. Entries that fall outside the file are
    // dropped.
    for (int i = 0; i < 109; ++i) {
        const uint32_t s = u32(file, 0x4C + 4 * i);
        if (s < uint32_t(sectors))
            fatSectors.push_back(s);
    }
    uint32_t difat = u32(file, 0x44);
    // Each further list sector holds sectorSize/4 - 1 sector numbers and ends with the sector of
    // the next list. The walk stops after sectors steps even if the chain loops.
    for (qsizetype steps = 0; difat < uint32_t(sectors) && steps < sectors; ++steps) {
        // Sector n starts at (n + 1) * sectorSize because the header takes the first place. Sector
        // 0 of a file with 512-byte sectors is at byte 512.
        const qsizetype at = qsizetype(difat + 1) * sectorSize;
        for (int i = 0; i < sectorSize / 4 - 1; ++i) {
            const uint32_t s = u32(file, at + 4 * i);
            if (s < uint32_t(sectors))
                fatSectors.push_back(s);
        }
        difat = u32(file, at + sectorSize - 4);
    }
    std::vector<uint32_t> fat;
    for (uint32_t s : fatSectors) {
        // Stops collecting once the table has more entries than the file has sectors, then trims
        // it to that count. This bounds every chain walk that uses it.
        if (qsizetype(fat.size()) > sectors)
            break;
        const qsizetype at = qsizetype(s + 1) * sectorSize;
        for (int i = 0; i < sectorSize / 4; ++i)
            fat.push_back(u32(file, at + 4 * i));
    }
    fat.resize(std::min<size_t>(fat.size(), size_t(sectors)));

    // The directory chain starts at the sector the header gives and may run through the whole
    // file.
    const QByteArray directory = readChain(file, fat, u32(file, 0x30), sectorSize, sectorSize, file.size());
    uint32_t rootStart = EndOfChain, rootSize = 0;
    // Directory entries are 128 bytes each; a partial entry at the end is ignored.
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        const int type = uint8_t(directory[at + 0x42]);
        const int declaredNameLength = u16(directory, at + 0x40);
        // A declared length over 64 or an odd length marks the names unsound. Entries of type 0
        // are not checked.
        if (type != 0 && (declaredNameLength > 64 || declaredNameLength % 2 != 0))
            result.namesSound = false;
        const int nameLength = std::min(declaredNameLength, 64);
        // Workbook is stored with length 18, which gives 18 / 2 - 1 = 8 characters, so the
        // terminator is dropped.
        const QString name = utf16At(directory, at, std::max(0, nameLength / 2 - 1));
        const uint32_t start = u32(directory, at + 0x74);
        const uint32_t size = u32(directory, at + 0x78);
        // The root entry's start and size locate the mini stream. rootStart stays at the end mark
        // until the root entry has been met in the directory.
        if (type == 5) {
            rootStart = start;
            rootSize = size;
        } else if (type == 2 && !result.found && (name == u"Workbook" || name == u"Book")) {
            result.found = true;
            result.declaredSize = size;
            // Streams at or above the header's cutoff size live in normal sectors; smaller ones
            // take the mini stream route below.
            if (size >= u32(file, 0x38)) {
                result.bytes = readChain(file, fat, start, sectorSize, sectorSize, size);
                continue;
            }
            // Small streams live in the mini stream, addressed through the mini table.
            const QByteArray miniStream = readChain(file, fat, rootStart, sectorSize, sectorSize, rootSize);
            const QByteArray miniTableBytes = readChain(file, fat, u32(file, 0x3C), sectorSize, sectorSize,
                                                        file.size());
            std::vector<uint32_t> miniTable;
            for (qsizetype i = 0; i + 4 <= miniTableBytes.size(); i += 4)
                miniTable.push_back(u32(miniTableBytes, i));
            // Mini sectors are 64 bytes, numbered from the start of the mini stream. Hence base 0
            // and the mini table in place of the main one.
            result.bytes = readChain(miniStream, miniTable, start, 64, 0, size);
        }
    }
    return result;
}

} // namespace

QByteArray ReadWorkbookStream(const QByteArray& file)
{
    return findWorkbookStream(file).bytes;
}

bool IsSoundCompoundFile(const QByteArray& file)
{
    // Checks the byte order field here; the signature is checked inside findWorkbookStream below.
    if (file.size() < 512 || u16(file, 0x1C) != 0xFFFE)
        return false;
    const int shift = u16(file, 0x1E);
    if (shift != 9 && shift != 12)
        return false;
    // Counts the sectors after the header: a file of four 512-byte blocks gives 3.
    const qsizetype sectors = file.size() / (qsizetype(1) << shift) - 1; // after the header
    // Header counts that a reader allocates or loops by must agree with the file.
    const uint32_t fatCount = u32(file, 0x2C);
    // The allocation table count must be 1 up to the sector count, the directory start must lie
    // within the sectors, and the mini stream cutoff must be 4096.
    if (fatCount == 0 || fatCount > uint32_t(sectors) || u32(file, 0x30) >= uint32_t(sectors)
        || u32(file, 0x38) != 4096)
        return false;
    // Only the header's own list entries are checked, for as many as the count names, up to 109.
    for (uint32_t i = 0; i < std::min<uint32_t>(fatCount, 109); ++i) {
        if (u32(file, 0x4C + 4 * qsizetype(i)) >= uint32_t(sectors))
            return false;
    }
    const WorkbookStream stream = findWorkbookStream(file);
    // The whole stream as declared, opening with the BOF record of a workbook.
    return stream.found && stream.namesSound && stream.declaredSize >= 4
        && stream.bytes.size() == qsizetype(stream.declaredSize) && u16(stream.bytes, 0) == 0x0809;
}

namespace {

// What the workbook globals (the records before the first sheet) say about the first worksheet
// and the cell formats.
struct BiffGlobals {
    // Offset within the stream, taken from the BOUNDSHEET record. It stays -1 when the stream has
    // no worksheet.
    qsizetype sheetStart = -1; // the first worksheet's BOF record in the stream
    FirstSheetView view;
    // Indexed by the XF number that a cell record names.
    std::vector<bool> dateFormats; // for each cell format (XF record, in order): shows dates
};

BiffGlobals readGlobals(const QByteArray& stream)
{
    BiffGlobals globals;
    std::map<int, std::string> codes; // number format id → code, of the FORMAT records
    std::vector<int> formatOfXf;
    int sheetIndex = 0;
    int firstSheetIndex = -1;
    int activeTab = 0;
    // Each record is a type, a length and that many data bytes. The walk stops at the first type
    // 0x000A record, which ends the globals, or at a record that runs past the stream.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const uint16_t type = u16(stream, at), length = u16(stream, at + 2);
        const qsizetype data = at + 4;
        if (type == 0x000A || data + length > stream.size())
            break;
        if (type == 0x0085 && length >= 6) {
            // BOUNDSHEET: position, visibility (0 visible, 1 hidden, 2 very hidden), sheet type
            // (0 worksheet), then the name.
            if (firstSheetIndex < 0 && uint8_t(stream[data + 5]) == 0) {
                firstSheetIndex = sheetIndex;
                globals.sheetStart = u32(stream, data);
                // The low two bits hold the visibility, so hidden and very hidden both count as
                // hidden.
                globals.view.hidden = (uint8_t(stream[data + 4]) & 0x03) != 0;
                const int count = length >= 8 ? uint8_t(stream[data + 6]) : 0;
                const bool wide = length >= 8 && (uint8_t(stream[data + 7]) & 1);
                // The name is taken only when all its characters fit in the record; otherwise it
                // is left unset. 8-bit names are read as Latin-1.
                if (data + 8 + (wide ? 2 : 1) * count <= data + length)
                    globals.view.name = wide ? utf16At(stream, data + 8, count)
                                             : QString::fromLatin1(stream.constData() + data + 8, count);
            }
            ++sheetIndex;
        } else if (type == 0x003D && length >= 12) {
            // A later WINDOW1 record overrides an earlier one.
            activeTab = u16(stream, data + 10); // WINDOW1: the selected sheet tab
        } else if (type == 0x00E0 && length >= 4) {
            // XFs are kept in record order, so the n-th XF record gives cell format n.
            formatOfXf.push_back(u16(stream, data + 2)); // XF: its number format
        } else if (type == 0x041E && length >= 5) {
            // FORMAT: id, then the code as a unicode string (8-bit characters in the ASCII range
            // are all a date pattern needs).
            const int count = u16(stream, data + 2);
            const bool wide = uint8_t(stream[data + 4]) & 1;
            std::string code;
            // Characters are taken only while they fit in the record, so a length that runs past
            // the record gives a shorter code.
            for (int i = 0; i < count && data + 5 + (wide ? 2 : 1) * (i + 1) <= data + length; ++i) {
                const uint16_t c = wide ? u16(stream, data + 5 + 2 * i) : uint8_t(stream[data + 5 + i]);
                code += c < 0x80 ? char(c) : '?';
            }
            // A later FORMAT record with the same id replaces the earlier code.
            codes[u16(stream, data)] = code;
        }
        at = data + length;
    }
    // A chart sheet followed by a worksheet gives firstSheetIndex 1, so the view is active only
    // when the selected tab is 1. With no worksheet at all, the view counts as active.
    globals.view.active = firstSheetIndex < 0 || activeTab == firstSheetIndex;
    for (int id : formatOfXf) {
        const auto code = codes.find(id);
        // Ids without a FORMAT record are passed with an empty code, so IsDateNumberFormat decides
        // from the id alone.
        globals.dateFormats.push_back(IsDateNumberFormat(id, code == codes.end() ? std::string_view() : std::string_view(code->second)));
    }
    return globals;
}

} // namespace

FirstSheetView ReadBiffFirstSheetView(const QByteArray& file)
{
    return readGlobals(ReadWorkbookStream(file)).view;
}

std::vector<BiffFormula> FindFirstSheetFormulas(const QByteArray& file)
{
    std::vector<BiffFormula> found;
    const QByteArray stream = ReadWorkbookStream(file);
    const BiffGlobals globals = readGlobals(stream);
    const qsizetype sheetStart = globals.sheetStart;
    // A start of 0 would be the globals' own BOF, and a start past the stream cannot be read, so
    // both give no cells.
    if (sheetStart <= 0 || sheetStart >= stream.size())
        return found;
    for (qsizetype at = sheetStart; at + 4 <= stream.size();) {
        const uint16_t type = u16(stream, at), length = u16(stream, at + 2);
        const qsizetype data = at + 4;
        if (data + length > stream.size())
            break;
        // The check skips the record at sheetStart, so the walk runs to the first EOF after the
        // sheet begins.
        if (type == 0x000A && at != sheetStart)
            break;
        // A worksheet of this format has 256 columns; a record outside them is damage.
        if (type == 0x0006 && length >= 20 && u16(stream, data + 2) < MaxColumns) {
            BiffFormula formula;
            formula.row = u16(stream, data);
            formula.column = u16(stream, data + 2);
            // When the last two of the eight result bytes are 0xFFFF, the result is not a number.
            // Its first byte gives the kind, and for Bool the third byte gives the value.
            if (u16(stream, data + 12) == 0xFFFF) {
                switch (uint8_t(stream[data + 6])) {
                case 0: formula.result = BiffFormula::Text; break;
                case 1: formula.result = BiffFormula::Bool; formula.number = uint8_t(stream[data + 8]); break;
                case 2: formula.result = BiffFormula::Error; break;
                case 3: formula.result = BiffFormula::Empty; break;
                default: formula.result = BiffFormula::Unknown;
                }
            } else {
                // Otherwise the eight bytes are the number, copied as stored.
                std::memcpy(&formula.number, stream.constData() + data + 6, 8);
                formula.result = BiffFormula::Number;
                const size_t xf = u16(stream, data + 4);
                // A number counts as a date only when its XF index names a date format. Indexes
                // past the XF list are not dates.
                formula.date = xf < globals.dateFormats.size() && globals.dateFormats[xf];
            }
            if (formula.result == BiffFormula::Text) {
                // The text result follows in a STRING record.
                const qsizetype next = data + length;
                const uint16_t nextLength = u16(stream, next + 2);
                formula.result = BiffFormula::Unknown;
                // The text comes only from a STRING record directly after the formula. Without
                // one, or when its length overruns the stream, the result stays Unknown.
                if (u16(stream, next) == 0x0207 && nextLength >= 3 && next + 4 + nextLength <= stream.size()) {
                    const int count = u16(stream, next + 4);
                    const bool wide = uint8_t(stream[next + 6]) & 1;
                    const qsizetype chars = next + 7;
                    // The characters start after a 2-byte count and 1 flag byte, and wide
                    // characters take two bytes each.
                    if (chars + (wide ? 2 : 1) * count <= next + 4 + nextLength) {
                        formula.text = wide ? utf16At(stream, chars, count)
                                            : QString::fromLatin1(stream.constData() + chars, count);
                        formula.result = BiffFormula::Text;
                    }
                }
            }
            found.push_back(formula);
        }
        at = data + length;
    }
    return found;
}
