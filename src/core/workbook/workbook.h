#pragma once
// A workbook and its first worksheet: the object the workbook features fill or read. An Office
// Open XML workbook is edited in place (every part the program does not write is kept); a
// legacy .xls workbook can only be read.
#include "core/workbook/sheet_range.h"
#include "core/workbook/style_table.h"
#include "core/workbook/worksheet.h"
#include "core/workbook/zip_package.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>
#include <pugixml.hpp>

// The block that the rows produced during a save in steps fill (rows and columns, 1-based).
struct SheetRowsToCome {
    int firstRow = 0; // 0: none
    int lastRow = 0;
    int firstColumn = 1;
    int lastColumn = 1;
};

class Workbook {
public:
    enum class Format { Xlsx, Xls };

    // Reads the workbook at `path`; the format is chosen by the content. Nothing on failure.
    static std::unique_ptr<Workbook> load(const QString& path, WorkbookStatus& status);
    static std::unique_ptr<Workbook> fromBytes(QByteArray bytes, const QString& path, WorkbookStatus& status);
    // An empty workbook of one sheet whose default font shows Japanese.
    static std::unique_ptr<Workbook> createBlank(const QString& path);

    Format format() const { return m_format; }
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    Worksheet& sheet() { return m_sheet; }
    const Worksheet& sheet() const { return m_sheet; }
    SheetRange Cells(int row, int column) { return SheetRange(m_sheet, row, column, row, column); }
    SheetRange Cells() { return SheetRange(m_sheet, 0, 0, 0, 0, true); }
    SheetRange Range(const SheetRange& from, const SheetRange& to) { return from.extendedTo(to); }

    // Writes the workbook to its path (Office Open XML only), through a temporary file renamed
    // over it: a failure leaves the file that was there as it was. During a save in steps
    // (below) it finishes that save.
    WorkbookStatus save();

    // A save in steps, for rows produced while the file is written and never held all at once:
    // beginSave writes the parts before the sheet and the sheet's rows before `rows.firstRow`;
    // the program then puts rows into the sheet in order and hands them on with writeRowsUpTo,
    // which writes them and drops them from the sheet; finishSave writes the rows after them and
    // the rest and puts the file in place. `rows` gives the block they fill, which the sheet's
    // used range must show before they are written. A failure ends the save (the file at the
    // path stays as it was) and every later step returns it.
    WorkbookStatus beginSave(const SheetRowsToCome& rows = {});
    WorkbookStatus writeRowsUpTo(int row);
    WorkbookStatus finishSave();
    // Gives up a save in steps; the file at the path stays as it was.
    void cancelSave();

    // The application switches of the object model. Nothing redraws here, so they only record
    // what the caller asked for.
    bool ScreenUpdating = true;
    bool EnableEvents = true;
    bool Visible = false;

    ~Workbook();

private:
    struct SheetSave;
    Workbook();
    WorkbookStatus loadXlsx(QByteArray bytes);
    // FreeXL reads the file at `path`; `bytes` are its content.
    WorkbookStatus loadXls(const QString& path, const QByteArray& bytes);
    // `dateFormats`: for each cell format, whether it shows numbers as dates.
    WorkbookStatus readSheet(const std::string& xml, const std::vector<bool>& dateFormats);

    Format m_format = Format::Xlsx;
    QString m_path;
    ZipPackage m_package;
    std::string m_sheetPart;
    std::string m_stylesPart;
    pugi::xml_document m_sheetDoc;
    StyleTable m_styles;
    Worksheet m_sheet;
    std::unique_ptr<SheetSave> m_saving;
};
