#pragma once
// The object names of the settings screen's regions: the screen places its panels under these
// names, and tests find them by them. The names of single controls are set where each control
// is made.
namespace SettingsControl {
inline constexpr char Screen[] = "form2";
inline constexpr char Main[] = "mainPanel";                     // lists, start month, backup, placement
inline constexpr char VocabularyEditor[] = "vocabularyEditorPanel";
inline constexpr char ColumnNames[] = "columnNamesPanel";
inline constexpr char Mail[] = "mailPanel";
inline constexpr char DataFolder[] = "dataFolderPanel";
inline constexpr char ExcelBusy[] = "excelBusyPanel";           // " Excel出力中　"
} // namespace SettingsControl
