/*
 * Builds modified workbook fixtures for tests by loading a file from the test data's workbook
 * folder and saving a changed copy. An .xlsx fixture goes through ZipPackage, which has whole
 * parts replaced or edited as strings before saving at the given path. An .xls fixture is patched
 * as a byte array: forEachRecord walks the records after the first BOF, and each setter changes
 * bytes at fixed offsets inside the first matching record, leaving every length as it was.
 */
#include "support/sheet_xml_support.h"

#include "core/workbook/zip_package.h"

#include <QFile>
#include <cstring>

bool SaveWorkbookWithSheet(const QString& path, const std::string& sheetXml)
{
    QFile fixture(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/Mb在庫品INP.xlsx"));
    ZipPackage package;
    // Either failure, an unreadable fixture or a package that does not open, ends the call with
    // false before anything is saved.
    if (!fixture.open(QIODevice::ReadOnly) || !package.open(fixture.readAll()).ok())
        return false;
    package.replace("xl/worksheets/sheet1.xml", sheetXml);
    return package.save(path).ok();
}

std::string SheetXml(const std::string& rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
        + "</sheetData></worksheet>";
}

bool SaveEditedWorkbook(const QString& fixture, const QString& path, const std::map<std::string, PartEdit>& edits)
{
    QFile file(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + fixture);
    ZipPackage package;
    if (!file.open(QIODevice::ReadOnly) || !package.open(file.readAll()).ok())
        return false;
    // Edits run in the map's key order, and each one sees only its own part.
    for (const auto& [name, edit] : edits) {
        WorkbookStatus status;
        // A part the package does not hold reads as an empty string, so the edit builds it from
        // nothing; the read status is not checked.
        std::string part = package.read(name, status).value_or(std::string());
        edit(part);
        package.replace(name, part);
    }
    return package.save(path).ok();
}

bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to)
{
    // Only the first match changes: "aXbX" with X replaced by Y becomes "aYbX".
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

namespace {

uint16_t u16At(const QByteArray& b, qsizetype at)
{
    // Little-endian: the bytes 0x3D, 0x00 read as 0x003D.
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

void putU16(QByteArray& b, qsizetype at, uint16_t value)
{
    b[at] = char(value & 0xFF);
    b[at + 1] = char(value >> 8);
}

// Calls `visit(type, dataOffset, length)` for each record of the workbook stream, from its first
// BOF on (the small fixtures keep the stream in one run of sectors); stops when it returns true.
bool forEachRecord(const QByteArray& b, const std::function<bool(uint16_t, qsizetype, uint16_t)>& visit)
{
    static const QByteArray bof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    // Each record is a 4-byte header (type, then data length, both 16-bit) followed by its data,
    // so the next record starts 4 + length bytes on; with no BOF, indexOf returns -1 and no record
    // is visited.
    for (qsizetype at = b.indexOf(bof); at >= 0 && at + 4 <= b.size();) {
        const uint16_t type = u16At(b, at), length = u16At(b, at + 2);
        // A zero header ends the walk, and so does a length running past the buffer, which keeps
        // every visit inside the bytes.
        if ((type == 0 && length == 0) || at + 4 + length > b.size())
            return false;
        if (visit(type, at + 4, length))
            return true;
        at += 4 + length;
    }
    return false;
}

// The cell records: number, RK, text, formula, all with row, column and format first.
bool isCellRecord(uint16_t type)
{
    return type == 0x0203 || type == 0x027E || type == 0x00FD || type == 0x0006;
}

} // namespace

QByteArray XlsFixtureBytes(const QString& fixture)
{
    QFile file(QStringLiteral(TEV_TEST_DATA_DIR "/workbook/") + fixture);
    // An unreadable fixture gives an empty array, and each setter then finds no BOF and returns
    // false.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HideFirstXlsSheet(QByteArray& xls)
{
    return forEachRecord(xls, [&xls](uint16_t type, qsizetype data, uint16_t) {
        if (type != 0x0085)
            return false;
        // Only the first 0x0085 record is changed; its data byte 4 becomes 1.
        xls[data + 4] = char(1);
        return true;
    });
}

bool SetXlsActiveTab(QByteArray& xls, int tab)
{
    return forEachRecord(xls, [&](uint16_t type, qsizetype data, uint16_t length) {
        if (type != 0x003D || length < 12)
            return false;
        putU16(xls, data + 10, uint16_t(tab));
        return true;
    });
}

bool MakeXlsFormatADate(QByteArray& xls, int xf)
{
    // The 0x00E0 records are counted in file order, so `xf` is 0-based: xf 2 changes the third of
    // them.
    int index = 0;
    return forEachRecord(xls, [&](uint16_t type, qsizetype data, uint16_t) {
        if (type != 0x00E0)
            return false;
        if (index++ != xf)
            return false;
        putU16(xls, data + 2, 14);
        return true;
    });
}

bool SetXlsCellFormat(QByteArray& xls, int row, int column, int xf)
{
    return forEachRecord(xls, [&](uint16_t type, qsizetype data, uint16_t) {
        if (!isCellRecord(type) || u16At(xls, data) != row || u16At(xls, data + 2) != column)
            return false;
        putU16(xls, data + 4, uint16_t(xf));
        return true;
    });
}

bool SetXlsCellWholeNumber(QByteArray& xls, int row, int column, int value)
{
    return forEachRecord(xls, [&](uint16_t type, qsizetype data, uint16_t length) {
        // Length 10 is row (2 bytes), column (2), format (2) and the 4-byte value, so only records
        // of exactly that size are rewritten.
        if ((type != 0x027E && type != 0x00FD) || length != 10 || u16At(xls, data) != row
            || u16At(xls, data + 2) != column)
            return false;
        // An RK record has the length of a text (LABELSST) record: the type changes in place.
        putU16(xls, data - 4, 0x027E);
        // The value shifted left by two with bit 1 set: 7 gives 30.
        const uint32_t rk = (uint32_t(value) << 2) | 2u; // a whole number
        std::memcpy(xls.data() + data + 6, &rk, 4);
        return true;
    });
}
