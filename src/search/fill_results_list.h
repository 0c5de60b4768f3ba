#pragma once
// Turns a search answer into rows of the results list.
#include <string>

#include "win/list_view.h"

// Adds a row for each of the answer's complete lines that names a file, the
// answer's last line on top, and returns how many newline-terminated lines
// the answer has, whether or not a line made a row. The list is expected to
// be empty.
int FillResultsList(const win::ListView& list, const std::string& answer);
