#include "proxy_routes.h"

std::vector<ProxyRoute> make_proxy_routes(const Options& options, const Script& script) {
    return {
        {options.service_host, "/mp3/mp3.cgi",
         [&script](const httplib::Request&, httplib::Response& res) {
             answer_text(res, 200, script.search_body());
         }},
        {options.home_host, "/VERSION",
         [&script](const httplib::Request&, httplib::Response& res) {
             answer_text(res, 200, script.version());
         }},
    };
}
