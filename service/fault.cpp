#include "fault.h"

#include <charconv>

namespace {

std::optional<int> parse_status(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    int value = 0;
    const auto* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // A status line carries exactly three digits.
    if (error != std::errc() || stop != end || value < 100 || value > 599)
        return std::nullopt;
    return value;
}

}  // namespace

FaultOrError parse_fault(const FaultArgument& argument) {
    const auto kind = argument("kind");
    if (kind == "status") {
        const auto status = parse_status(argument("code"));
        if (!status)
            return {std::nullopt, "kind=status needs code=N with N from 100 to 599"};
        return {Fault{FaultKind::Status, *status}, {}};
    }
    if (kind == "drop")
        return {Fault{FaultKind::Drop, 0}, {}};
    return {std::nullopt, "kind must be status or drop"};
}
