#pragma once
// Turns a search answer into rows of the results list.
#include <string>

#include "win/list_view.h"

// Adds the rows for the answer's complete lines to the (already emptied) list
// and returns how many newline-terminated lines the answer has, whether or
// not a line made a row.
int FillResultsList(const win::ListView& list, const std::string& answer);
