#pragma once
// Support tool for players' save files:
//   save show [--file PATH]
//   save set  [--file PATH] name=value ...
// Without --file it works on save01.dat in the persistent data folder, and show prints what
// the game would load there (main file, else backup, else defaults). `show --file PATH`
// prints that one file, or fails with its cause.
#include <ostream>
#include <string>
#include <vector>

namespace hexfall {

// `args` starts with "save" (no program name). Exit codes: 0 done, 1 the file could not
// be read or written, 2 bad usage or a bad name=value (nothing written).
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hexfall
