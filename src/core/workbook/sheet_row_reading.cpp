/*
 * Gets the bytes of a workbook file and hands the rows of its first sheet to a visitor, choosing
 * the reader by content. A zip package goes through the Office Open XML streaming reader within
 * the given limits. Anything else is loaded whole as a legacy workbook and walked row by row.
 */
#include "core/workbook/sheet_row_reading.h"

#include "core/workbook/biff_formulas.h"
#include "core/workbook/workbook.h"
#include "core/workbook/xlsx_parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

WorkbookStatus ReadWorkbookFile(const QString& path, QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        return WorkbookStatus::failure(WorkbookError::PathNotFound, QStringLiteral("folder missing"));
    if (!info.exists())
        return WorkbookStatus::failure(WorkbookError::FileNotFound, QStringLiteral("file missing"));
    // The checks run from the folder to the file, so the error names the first missing piece; a
    // file larger than the largest part a package may hold is turned away before it is read.
    if (!info.isFile() || info.size() > ZipPackage::MaxPartSize)
        return WorkbookStatus::failure(WorkbookError::NotAWorkbook, QStringLiteral("not a workbook file"));
    QFile file(path);
    // A file-server client can miss a file that is there for a moment: the open is tried again
    // while the file is seen.
    bool opened = file.open(QIODevice::ReadOnly);
    // Up to 20 further tries 50 ms apart, about one second at most, stopping at once if the file
    // is no longer seen.
    for (int attempt = 0; !opened && attempt < 20 && QFileInfo::exists(path); ++attempt) {
        QThread::msleep(50);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        return WorkbookStatus::failure(WorkbookError::InUse, QStringLiteral("cannot open"));
    bytes = file.readAll();
    return WorkbookStatus::success();
}

WorkbookStatus ReadSheetRows(const QString& path, const SheetReadLimits& limits, const SheetRowVisitor& visit,
                             FirstSheetView* view)
{
    QByteArray bytes;
    if (const WorkbookStatus status = ReadWorkbookFile(path, bytes); !status)
        return status;
    return ReadSheetRowsFromBytes(std::move(bytes), path, limits, visit, view);
}

WorkbookStatus ReadSheetRowsFromBytes(QByteArray bytes, const QString& path, const SheetReadLimits& limits,
                                      const SheetRowVisitor& visit, FirstSheetView* view, SheetScan scan)
{
    if (bytes.startsWith("PK\x03\x04")) {
        ZipPackage package;
        WorkbookStatus status = package.open(std::move(bytes));
        if (!status)
            return status;
        XlsxParts parts;
        status = FindXlsxParts(package, parts);
        if (!status)
            return status;
        // The view is filled before any row is read, so the caller has it even when streaming
        // fails afterwards.
        if (view)
            *view = parts.firstSheetView;
        return StreamXlsxRows(package, parts, limits, visit, scan);
    }
    if (view)
        *view = ReadBiffFirstSheetView(bytes);
    // On this path the limits and the scan mode are not consulted, and the result is success
    // whether or not the visitor stopped early.
    WorkbookStatus status;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(std::move(bytes), path, status);
    if (!book)
        return status;
    VisitWorksheetRows(book->sheet(), visit);
    return WorkbookStatus::success();
}
