/*
 * Sets a response's status and its body with the given content type.
 */
#include "routes.h"

void AnswerText(httplib::Response& res, int status, const std::string& body,
                const char* contentType) {
  res.status = status;
  res.set_content(body, contentType);
}
