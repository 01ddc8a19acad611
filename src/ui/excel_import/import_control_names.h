#pragma once
// The object names of the import screen's controls as the screen has always named them: the
// screen makes its regions and its column of buttons under these names, and tests find them by
// them.
namespace ImportControl {
inline constexpr char Screen[] = "Form10";
inline constexpr char StatusLamp[] = "ImportStatusLamp";
inline constexpr char FolderPanel[] = "folderPanel";          // the workbook chooser
inline constexpr char FolderRegister[] = "Command9";          // "登　録" of the chooser
inline constexpr char FolderClose[] = "Command2";             // "閉じる" of the chooser
inline constexpr char ItemMode[] = "Command5";                // "在庫品データインポート"
inline constexpr char ItemStart[] = "Command6";               // "在庫品インポート開始"
inline constexpr char VocabularyMode[] = "Command10";         // "在庫品項目インポート"
inline constexpr char VocabularyStart[] = "Command11";        // "在庫品項目INP開始"
inline constexpr char Cancel[] = "Command8";                  // "中　　止"
inline constexpr char TimedOffer[] = "timedImportButton";     // "自動取込"
inline constexpr char TimedStart[] = "Command4";              // "自動取り込開始"
inline constexpr char TimeSetting[] = "Command33";            // "取り込時刻設定"
inline constexpr char Exit[] = "Command7";                    // "終　了"
inline constexpr char Help[] = "Command44";                   // "説明"
} // namespace ImportControl
