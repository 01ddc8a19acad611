#pragma once
// The item import's short way for the cells that need no check: a number, or a text of plain
// characters that fits its field, goes straight from the cell's bytes into the record's field,
// without a QString and without the codec. The texts the full way took without a problem are
// remembered with their field bytes, so a maker or a unit met again is copied. Any other cell
// (a date, a formula, an error, a text with a problem) is left to the full way, which makes every
// check and message as it always did.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

class SheetRowCells;
struct RowCell;

class PlainFieldValues {
public:
    // Writes the cell at `column` into the field of `width` bytes at `field` when it needs no
    // check; false leaves it to the full way. An empty cell leaves the field blank.
    bool storeNumber(char* field, int width, const SheetRowCells& row, int column) const;
    bool storeText(char* field, int width, const SheetRowCells& row, int column) const;

    // The text cell at `column` gave `field` (of the item width) without a problem: its bytes
    // are copied the next time the same text comes.
    void remember(const char* field, int width, const SheetRowCells& row, int column);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static constexpr int Width = 28; // the text fields' width
    std::unordered_map<std::string, std::array<char, Width>, Hash, std::equal_to<>> m_known;
};

// A number as the ledger holds it: one leading space when it is not negative and the space fits.
// Writes `digits` so into the field of `width` bytes, padded with spaces; false when they do not fit.
bool WriteLedgerNumber(char* field, int width, std::string_view digits);

// A computed whole number as a quantity field holds it (QtyFieldText: " 12", "-3", without the
// space when only that fits), written into the field; false when it is no whole number of at
// most 15 digits or does not fit (QtyFieldText then tells).
bool WriteWholeQtyNumber(char* field, double value);
