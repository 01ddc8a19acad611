#pragma once
// Workbooks as other programs write them: a fixture saved by a spreadsheet program with its first
// worksheet replaced by the XML a test gives (formulas without results, error values, …).
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <string>

// The item form fixture with `sheetXml` as its first worksheet, saved at `path`.
bool SaveWorkbookWithSheet(const QString& path, const std::string& sheetXml);

// "<worksheet …><sheetData>" + rows + "</sheetData></worksheet>".
std::string SheetXml(const std::string& rows);

// The fixture `fixture` of the test data's workbook folder (an .xlsx) with some of its parts
// changed by their edits (a part that is not there starts empty), saved at `path`.
using PartEdit = std::function<void(std::string& part)>;
bool SaveEditedWorkbook(const QString& fixture, const QString& path, const std::map<std::string, PartEdit>& edits);

// Replaces the first `from` in `text`; false when there is none.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to);

// The .xls fixture `fixture` changed in place as a spreadsheet program would have saved it: only
// bytes inside records change, never a length, so the container stays sound. Rows and columns
// are 0-based as in the file. Each returns false when the record to change is not there.
QByteArray XlsFixtureBytes(const QString& fixture);
bool HideFirstXlsSheet(QByteArray& xls);
bool SetXlsActiveTab(QByteArray& xls, int tab);
// Cell format `xf` shows numbers as dates (the built-in number format 14).
bool MakeXlsFormatADate(QByteArray& xls, int xf);
// The cell (a number, text or formula record) takes cell format `xf`.
bool SetXlsCellFormat(QByteArray& xls, int row, int column, int xf);
// The cell, a number (RK) or text (LABELSST) record, becomes the whole number `value`.
bool SetXlsCellWholeNumber(QByteArray& xls, int row, int column, int value);
