#pragma once

// Command ids of the main menu, kept as the data of each menu action.
namespace CommandId {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int AppExit = 57665;
inline constexpr int CodeName = 32773;
inline constexpr int AppAbout = 57664;
}
