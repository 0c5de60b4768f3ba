#include "app/ad_banner.h"

#include "browser/web_browser.h"
#include "urls/endpoints.h"

void RefreshAdBanner(const std::string& query, CWebBrowser2& banner) {
  // A banner that cannot show the page shows its own error inside its area;
  // the search it follows is not affected.
  banner.Navigate(AdBannerUrl(query));
}
