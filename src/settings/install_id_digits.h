#pragma once
// The digits of a new installation id.
#include <functional>
#include <string>

// Nine digits, each from 1 to 9, made from nine draws of `nextRandom` (as
// rand() gives them): a draw's last decimal digit, with 0 taken as 1. The
// first draw is the units digit, the last the leading one.
std::string MakeInstallId(const std::function<int()>& nextRandom);
