#pragma once

#include "sqlite_handles.h"

// Creates the tables on first use: the tracks with their full-text index,
// and the invitations and feedback the program sends. Throws when the file
// was made by a later version of the service.
void PrepareLibrarySchema(Database& db);
