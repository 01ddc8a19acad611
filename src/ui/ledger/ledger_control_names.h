#pragma once
// The object names of the ledger screen's regions, as the screen has always named them: the
// screen places its panels under these names, and tests and neighbouring panels find them by
// them. The names of single controls are set where each control is made.
namespace LedgerControl {
inline constexpr char Vocabulary[] = "Picture1";        // the word list beside the edit frame
inline constexpr char MainButtons[] = "Picture3";       // the command bar's buttons
inline constexpr char PageButtons[] = "Picture4";       // "次 項" / "前 項" of the whole ledger
inline constexpr char BusyCaption[] = "Picture5";       // "Excel出力中" / "入出庫取込中"
inline constexpr char Filter[] = "Picture6";            // the filter's condition panel
inline constexpr char List[] = "Picture7";              // the item list with its captions
inline constexpr char SortStatus[] = "Picture8";        // the step that sort/delete runs
inline constexpr char SortDeleteHeader[] = "Picture10"; // the heading of the sort/delete panel
inline constexpr char SortDelete[] = "Picture12";       // the sort/delete panel
inline constexpr char HitPageButtons[] = "Picture17";   // "次　項" / "前項" of a filter result
inline constexpr char EditFrame[] = "Picture20";        // the item edit frame
inline constexpr char StartOfUseChooser[] = "Picture21"; // the year-month chooser of the frame
inline constexpr char Monthly[] = "Picture24";          // the monthly in/out panel
inline constexpr char FilterBar[] = "Picture27";        // the filter bar under the list
} // namespace LedgerControl
