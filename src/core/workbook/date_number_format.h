#pragma once
// Whether a cell's number format shows its number as a date or a time. A spreadsheet program
// keeps a date as the count of days from 1899-12-30 and only its format says it is one, so a
// reader that takes cell values must look at the format to tell a date from a quantity.
#include <string>
#include <string_view>
#include <vector>

// `id` is the number format id of the cell's format; `code` its format code when the workbook
// defines one (ids from 164 on, or any id a legacy workbook redefines), empty otherwise.
bool IsDateNumberFormat(int id, std::string_view code);

// For each cell format of a styles part (the "s" index of a cell): whether it shows numbers as
// dates or times. Empty when the part cannot be read.
std::vector<bool> DateCellFormats(const std::string& stylesXml);
