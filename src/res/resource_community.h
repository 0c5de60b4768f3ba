#pragma once
// Identifiers of the tell-a-friend dialog, the closing prompt, the
// new-version dialog and the "Tell A Friend" page.
