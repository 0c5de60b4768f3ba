#include "community/community_page.h"

#include "res/resource.h"

Page3::Page3() : win::DialogWindow(IDD_COMMUNITY_PAGE) {}
