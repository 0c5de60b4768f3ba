// The tell-a-friend dialog, opened from the main window's "Tell a Friend!"
// button: what it asks for before sending, what exactly it sends, and how it
// ends.
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "driver/network.h"

#include <wininet.h>

#include <array>
#include <optional>

namespace {

using namespace driver;

// The caption Open waits for, which is how the dialog is found among the program's windows.
constexpr const char* kCaption = "Tell a Friend!";
// Compared whole with the box's text, so the space before each line break counts too.
constexpr const char* kThanks =
    "Thanks alot! We have sent those users invitation notices. \n"
    "By spreading the word you help us to \n"
    "continue to provide the best MP3 search services available.";
// Shown when every address box is empty, even if a name was given; the address check comes before
// the name check, so a dialog with neither gets this text.
constexpr const char* kNoAddress =
    "Please Enter at least one email address of a friend in the form boxes";
constexpr const char* kNoName = "Please Enter your name (this is who the email will be from)";

// The address boxes by the number their address is sent under: 1 top left,
// 2 bottom left, 3 top right, 4 bottom right.
constexpr std::array<int, 4> kAddressBoxes{IDC_FRIEND_EMAIL1, IDC_FRIEND_EMAIL2, IDC_FRIEND_EMAIL3,
                                           IDC_FRIEND_EMAIL4};

// What the user types, with addresses in kAddressBoxes order: index 0 is sent as email1, index 3
// as email4.
struct Fields {
  std::string name;
  std::array<std::string, 4> addresses;
};

class TellFriendTest : public TunevoltTest {
 protected:
  // Returns the dialog's handle once a window with kCaption belongs to the program's process.
  HWND Open() {
    // Posted: the click's handler runs the dialog modally.
    PostClick(ChildById(main_.window, IDC_TELL_FRIEND));
    return WaitForDialog(App().Id(), kCaption);
  }

  // Sets all five boxes, empty ones included, so text from an earlier case in the same dialog
  // never carries over.
  static void Fill(HWND dialog, const Fields& fields) {
    SetText(ChildById(dialog, IDC_FRIEND_NAME), fields.name);
    for (size_t i = 0; i < 4; ++i)
      SetText(ChildById(dialog, kAddressBoxes[i]), fields.addresses[i]);
  }

  // Reads in the same order Fill writes, so a Fields read back compares directly with the one
  // filled in.
  static Fields Read(HWND dialog) {
    Fields fields;
    fields.name = TextOf(ChildById(dialog, IDC_FRIEND_NAME));
    for (size_t i = 0; i < 4; ++i)
      fields.addresses[i] = TextOf(ChildById(dialog, kAddressBoxes[i]));
    return fields;
  }

  static bool IsEmpty(const Fields& fields) {
    if (!fields.name.empty()) return false;
    for (const std::string& address : fields.addresses)
      if (!address.empty()) return false;
    return true;
  }

  // Requests the service logged under the invitation prefix; empty means nothing was sent.
  std::vector<LogEntry> Invitations() const { return service_.LogFor(InvitationUrlPrefix()); }

  // Throws rather than failing softly, so a test does not go on clicking in a dialog that stayed
  // open.
  static void WaitUntilClosed(HWND dialog) {
    if (!WaitFor([&] { return !IsWindowVisible(dialog); }, "the dialog to close"))
      throw DriverError("the tell-a-friend dialog is still open");
  }
};

TEST_F(TellFriendTest, AsksForAnAddressFirstThenForTheNameAndKeepsTheFields) {
  // Run in one dialog in order. The last case shows that a box holding only a space counts as an
  // address, so the name is asked for instead.
  const struct {
    const char* name;
    Fields fields;
    const char* message;
  } cases[] = {
      {"all empty", {}, kNoAddress},
      {"name only", {"Jo", {}}, kNoAddress},
      {"top-right address only", {"", {"", "", "x@example.org", ""}}, kNoName},
      {"blanks for an address, no name", {"", {"", " ", "", ""}}, kNoName},
  };
  HWND dialog = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(dialog, c.fields);

    // The refusal comes as a modal box, which WaitForMessageBox then finds.
    PostClick(ChildById(dialog, IDC_SEND_EMAIL));

    const MessageBoxInfo box = WaitForMessageBox(App().Id());
    EXPECT_EQ(box.text, c.message);
    // Lower-case here; the thanks box's caption is capitalised.
    EXPECT_EQ(box.caption, "tunevolt");
    EXPECT_FALSE(HasIcon(box.window));
    DismissMessageBox(box.window);
    EXPECT_TRUE(IsVisible(dialog));
    const Fields kept = Read(dialog);
    EXPECT_EQ(kept.name, c.fields.name);
    EXPECT_EQ(kept.addresses, c.fields.addresses);
    EXPECT_TRUE(IsEnabled(ChildById(dialog, IDC_SEND_EMAIL)));
  }
  PostClick(ChildById(dialog, IDC_CANCEL_EMAIL));
  WaitUntilClosed(dialog);
  EXPECT_TRUE(Invitations().empty());
}

TEST_F(TellFriendTest, SendsEveryFieldUnderItsIdsNumberThenThanksAndCloses) {
  const struct {
    const char* name;
    Fields fields;
    std::string query;
  } cases[] = {
      {"fourth box only",
       {"Jo Smith", {"", "", "", "pat@example.org"}},
       "email1=&&email2=&&email3=&&email4=pat%40example.org&&name=Jo%20Smith"},
      {"every box",
       {"Al", {"top-left", "bottom-left", "top-right", "bottom-right"}},
       "email1=top-left&&email2=bottom-left&&email3=top-right&&email4=bottom-right&&name=Al"},
      {"reserved characters",
       {"A&B", {"x=y", "", "", ""}},
       "email1=x%3Dy&&email2=&&email3=&&email4=&&name=A%26B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so the log holds only this case's single invitation.
    service_.Reset();
    HWND dialog = Open();
    EXPECT_TRUE(IsEmpty(Read(dialog))) << "a new dialog starts empty";
    EXPECT_FALSE(IsEnabled(main_.window)) << "the main window is usable under the dialog";
    Fill(dialog, c.fields);

    PostClick(ChildById(dialog, IDC_SEND_EMAIL));

    const MessageBoxInfo box = WaitForMessageBox(App().Id());
    EXPECT_EQ(box.text, kThanks);
    EXPECT_EQ(box.caption, "Tunevolt");
    EXPECT_TRUE(HasIcon(box.window));
    // Both buttons stay disabled while the thanks box is up, so a second send cannot start.
    EXPECT_FALSE(IsEnabled(ChildById(dialog, IDC_SEND_EMAIL)));
    EXPECT_FALSE(IsEnabled(ChildById(dialog, IDC_CANCEL_EMAIL)));
    DismissMessageBox(box.window);
    WaitUntilClosed(dialog);
    EXPECT_TRUE(IsEnabled(main_.window));

    const auto sent = Invitations();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, InvitationUrlPrefix() + c.query);
    EXPECT_EQ(sent[0].userAgent, "2427Q0");
  }
}

TEST_F(TellFriendTest, UnreachableServiceShowsTheErrorThenTheThanksThenCloses) {
  // The start-up requests have gone out before the network goes away.
  ASSERT_TRUE(WaitFor([&] { return !service_.LogFor(VersionUrl()).empty(); },
                      "the version check to go out"));
  // The system proxy points at a port that refuses connections for as long as these two objects
  // live, so the send gets the cannot-connect error.
  const RefusingPort deadProxy;
  const ScopedProxyServer proxy("127.0.0.1:" + std::to_string(deadProxy.Port()));
  HWND dialog = Open();
  Fill(dialog, {"Jo", {"a@example.org", "", "", ""}});

  PostClick(ChildById(dialog, IDC_SEND_EMAIL));

  const MessageBoxInfo error = WaitForMessageBox(App().Id());
  EXPECT_EQ(error.text, InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT));
  DismissMessageBox(error.window);
  // The thanks still follows the error box, and the dialog then closes as after a send that
  // worked.
  const MessageBoxInfo thanks = WaitForMessageBox(App().Id());
  EXPECT_EQ(thanks.text, kThanks);
  DismissMessageBox(thanks.window);
  WaitUntilClosed(dialog);
}

TEST_F(TellFriendTest, CancelAndEscapeSendNothingAndTheNextOpeningStartsEmpty) {
  const Fields typed{"Jo", {"a@example.org", "b@example.org", "", ""}};
  HWND dialog = Open();
  Fill(dialog, typed);
  PostClick(ChildById(dialog, IDC_CANCEL_EMAIL));
  WaitUntilClosed(dialog);

  dialog = Open();
  EXPECT_TRUE(IsEmpty(Read(dialog)));
  Fill(dialog, typed);
  // Escape closes the dialog like Cancel does, and sends nothing.
  PostKey(ChildById(dialog, IDC_FRIEND_NAME), VK_ESCAPE);
  WaitUntilClosed(dialog);

  // The third opening also starts empty, so nothing typed before a Cancel or an Escape survives
  // into the next dialog.
  EXPECT_TRUE(IsEmpty(Read(Open())));
  EXPECT_TRUE(Invitations().empty());
}

}  // namespace
