#pragma once
// The object names of the main menu's regions: the menu places its panels under these names,
// and tests find them by them. The names of single controls are set where each control is made.
namespace MenuControl {
inline constexpr char Screen[] = "MenuScreen";
inline constexpr char Background[] = "backgroundPicture"; // a click hides the data folder line
inline constexpr char Logo[] = "logoPicture";
inline constexpr char Buttons[] = "buttonsPanel";         // the main buttons
inline constexpr char Switches[] = "switchesPanel";       // the option switches
inline constexpr char Alerts[] = "alertPanel";            // the stock lamps
inline constexpr char Administration[] = "adminPanel";    // administrator, stop-all, login password, view-only
inline constexpr char Password[] = "passwordPanel";       // the login password box
inline constexpr char Examples[] = "examplesPanel";       // "運用事例"
inline constexpr char DataFolder[] = "dataFolderLabel";   // the data folder line
inline constexpr char DataFolderSpot[] = "dataFolderSpot"; // a click shows the data folder line
} // namespace MenuControl
