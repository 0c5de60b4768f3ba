#pragma once
// Identifiers of the download window and the "Download Folder" page.
