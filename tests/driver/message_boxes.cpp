#include "driver/message_boxes.h"

#include "driver/app_process.h"
#include "driver/controls.h"

#include <algorithm>
#include <array>
#include <future>
#include <memory>
#include <thread>

namespace driver {

namespace {

constexpr int kTextId = 0xFFFF;
// The icon's id differs between Windows (20) and Wine (0x440).
constexpr std::array kIconIds{20, 0x440};
constexpr std::array kButtonIds{IDOK, IDCANCEL, IDABORT, IDRETRY,    IDIGNORE,  IDYES,
                                IDNO, IDCLOSE,  IDHELP,  IDTRYAGAIN, IDCONTINUE};

template <typename Ids>
bool Contains(const Ids& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool IsMessageBox(HWND window) {
  if (!IsWindowVisible(window) || ClassNameOf(window) != "#32770") return false;
  HWND text = GetDlgItem(window, kTextId);
  if (!text || ClassNameOf(text) != "Static") return false;
  bool hasButton = false;
  for (HWND child : ChildrenOf(window)) {
    const int id = GetDlgCtrlID(child);
    if (Contains(kButtonIds, id))
      hasButton = true;
    else if (id != kTextId && !Contains(kIconIds, id))
      return false;
  }
  return hasButton;
}

std::vector<MessageBoxInfo> OpenMessageBoxes(DWORD processId) {
  std::vector<MessageBoxInfo> boxes;
  for (HWND window : TopLevelWindowsOf(processId)) {
    if (!IsMessageBox(window)) continue;
    boxes.push_back({window, TextOf(window), TextOf(GetDlgItem(window, kTextId))});
  }
  return boxes;
}

MessageBoxInfo WaitForMessageBox(DWORD processId, Duration timeout) {
  return WaitForValue<MessageBoxInfo>(
      [&]() -> std::optional<MessageBoxInfo> {
        auto boxes = OpenMessageBoxes(processId);
        if (boxes.empty()) return std::nullopt;
        return boxes.front();
      },
      "a message box", timeout);
}

void DismissMessageBox(HWND box) {
  HWND button = GetDlgItem(box, IDOK);
  if (!button) {
    for (HWND child : ChildrenOf(box))
      if (Contains(kButtonIds, GetDlgCtrlID(child))) button = child;
  }
  if (!button) throw DriverError("message box without a button");
  // The box's own dialog procedure ends the box on its button's command.
  Post(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
       reinterpret_cast<LPARAM>(button));
  if (!WaitFor([&] { return !IsWindow(box); }, "the message box to close"))
    throw DriverError("message box did not close when its button was pressed");
}

std::vector<MessageBoxInfo> RunDismissingMessageBoxes(const std::function<void()>& work,
                                                      Duration timeout) {
  // The worker owns the promise, so a worker that outlives a timed-out call
  // still has somewhere to put its end.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread worker([work, done] {
    try {
      work();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });

  // Leaving early (timeout, a box that would not close) must not destroy a
  // joinable thread, which would end the process.
  struct DetachUnlessJoined {
    std::thread& thread;
    ~DetachUnlessJoined() {
      if (thread.joinable()) thread.detach();
    }
  } guard{worker};

  std::vector<MessageBoxInfo> seen;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (finished.wait_for(kPollInterval) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() >= deadline)
      throw DriverError("the work did not finish within " + std::to_string(timeout.count()) +
                        " ms");
    for (MessageBoxInfo& box : OpenMessageBoxes(GetCurrentProcessId())) {
      DismissMessageBox(box.window);
      seen.push_back(std::move(box));
    }
  }
  worker.join();
  finished.get();  // rethrows what the work threw
  return seen;
}

}  // namespace driver
