#pragma once
// The app's name: the data folder and its environment variable take it, the window its title.
namespace hexfall {
inline constexpr const char* kAppName = "hexfall";
inline constexpr const char* kAppTitle = "Hexfall";
inline constexpr const char* kDataVariable = "HEXFALL_DATA";  // names the content and assets folder
}  // namespace hexfall
