/*
 * Builds small ISO-8859-1 HTML pages and plain-text answers for the proxied site. Page wraps a
 * title and body in a fixed document, and AnswerHtml sends it with status 200. EscapeHtml makes
 * the query safe to embed before AdsPage names it in the banner.
 */
#include "site_pages.h"

namespace {

void AnswerHtml(httplib::Response& res, const std::string& body) {
  res.status = 200;
  res.set_content(body, "text/html; charset=iso-8859-1");
}

std::string Page(std::string_view title, std::string_view body) {
  std::string html = "<!DOCTYPE html>\n<html><head><title>";
  html.append(title).append("</title></head>\n<body>\n").append(body).append("\n</body></html>\n");
  return html;
}

}  // namespace

// Escapes the five characters that can end text or a quoted attribute. Every other byte, non-ASCII
// included, passes through unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// An empty query gives the generic banner text instead of an empty bold element.
std::string AdsPage(std::string_view query) {
  // Small enough for the banner's strip along the bottom of the window.
  const std::string body =
      query.empty() ? "<p style=\"margin:4px;font:10pt sans-serif\">Tunevolt: free MP3 search.</p>"
                    : "<p style=\"margin:4px;font:10pt sans-serif\">Ads for <b>" +
                          EscapeHtml(query) + "</b></p>";
  return Page("Tunevolt ads", body);
}

// A request without q, or with an empty q, gets the generic banner.
void ServeAdsPage(const httplib::Request& req, httplib::Response& res) {
  // httplib has already decoded the query's escapes.
  AnswerHtml(res, AdsPage(req.has_param("q") ? req.get_param_value("q") : std::string()));
}

void ServeHomePage(const httplib::Request&, httplib::Response& res) {
  AnswerHtml(res, Page("Tunevolt",
                       "<h1>Tunevolt</h1>\n<p>Free MP3 search. This is version 100, the "
                       "latest.</p>\n<p><a href=\"/help.html\">Help</a></p>"));
}

void ServeHelpPage(const httplib::Request&, httplib::Response& res) {
  AnswerHtml(res, Page("Tunevolt help",
                       "<h1>Tunevolt help</h1>\n<p>Type a few words on the Search tab and "
                       "press Enter. Double-click a result to download it into the folder "
                       "\"download\" beside the program.</p>"));
}

// Both community scripts answer 200 with fixed text, whatever the request held.
void ServeInvitationScript(const httplib::Request&, httplib::Response& res) {
  AnswerText(res, 200, "invitations sent\n");
}

void ServeFeedbackScript(const httplib::Request&, httplib::Response& res) {
  AnswerText(res, 200, "feedback received\n");
}
