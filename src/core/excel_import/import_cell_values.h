#pragma once
// How the imports read a workbook cell into a field: numbers as a spreadsheet program shows
// them, text trimmed, and the cells that hold no value the import may store.
#include <QString>
#include <optional>

class SheetRowCells;

// The number rounded to 15 significant digits, as a spreadsheet program shows it, in the
// shortest plain decimal form: 1320.0000000000002 is "1320", 0.1 + 0.2 is "0.3", 1e20 is
// "100000000000000000000", never an exponent.
QString WorkbookNumberText(double value);
// The same text into `out` (room for WorkbookNumberCharsSize bytes); its length, 0 when there is none.
inline constexpr int WorkbookNumberCharsSize = 400;
int WorkbookNumberChars(double value, char* out);

// A date or time cell (days from 1899-12-30) as the imports write it, the same for either file
// format: "2026/04/01", "2026/04/01 08:30:00", "08:30:00".
QString WorkbookDateText(double serial);

struct ImportCell {
    QString text;        // what the field would hold
    bool unreadable = false; // a formula saved without its result: its value is unknown
    bool error = false;      // an error value (#REF!, #DIV/0!, …); `text` is the value
};

// The cell at `column` of the row as an import reads it into a text field: a date as
// WorkbookDateText, TRUE / FALSE as such.
ImportCell ReadImportCell(const SheetRowCells& row, int column);

// The cell at `column` read into a number field.
struct ImportNumber {
    enum class Problem {
        None,
        NoResult,   // a formula saved without its result
        ErrorValue, // #REF!, #DIV/0!, …
        Date,       // a date or time: its day count is no quantity
        NotANumber, // text, TRUE / FALSE
    };
    QString text;    // the number as the field stores it ("1,200" and "１２３" as 1200 and 123); empty cell: empty
    Problem problem = Problem::None;
    QString shown;   // with a problem: what the cell shows (the date, the text, the error value)
};
ImportNumber ReadImportNumber(const SheetRowCells& row, int column);

// True when the text holds a line break (Alt+Enter in a cell), which no one-line field and no
// line of the list or log files can hold.
bool HasLineBreak(const QString& text);
