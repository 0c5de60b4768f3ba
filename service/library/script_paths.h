#pragma once

#include <string_view>

// The paths of the scripts and pages the program asks for, as its
// endpoints build them; the routes and the library both look requests up
// by them.
constexpr std::string_view kSearchScript = "/mp3/mp3.cgi";
constexpr std::string_view kAdsScript = "/mp3/ads/ads.cgi";
constexpr std::string_view kInvitationScript = "/mp3/email/email.cgi";
constexpr std::string_view kFeedbackScript = "/mp3/email/feedback.cgi";
constexpr std::string_view kVersionFile = "/VERSION";
constexpr std::string_view kHomePage = "/";
constexpr std::string_view kHelpPage = "/help.html";
