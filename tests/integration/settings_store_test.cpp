// The settings store against the test prefix's real registry: the exact
// bytes it stores, what it reads back from values other writers left, and
// the history and installation id built on it.
#include "settings/install_id.h"
#include "settings/registry_paths.h"
#include "settings/registry_text.h"
#include "settings/search_history.h"
#include "settings/settings_values.h"

#include "driver/handles.h"
#include "driver/registry.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A key of the tests' own, so these cases leave the program's keys alone.
constexpr const char* kScratchKey = "SOFTWARE\\Tunevolt tests\\settings store";

// A value as another writer leaves it: its type and exact data. Text types
// are given as their UTF-16 characters, which is how the registry keeps them.
struct StoredValue {
  DWORD type = REG_NONE;
  std::wstring characters;  // for text types
  std::string bytes;        // for the others
};

StoredValue Text(std::wstring characters) { return {REG_SZ, std::move(characters), {}}; }
StoredValue Bytes(DWORD type, std::string bytes) { return {type, {}, std::move(bytes)}; }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Reads through the wide function: the ANSI one adds a NUL that the data
// may not have.
std::optional<StoredValue> ReadStored(const std::string& keyPath, const std::string& name) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return std::nullopt;
  const driver::RegistryKeyHandle key(opened);
  const std::wstring wideName = Wide(name);
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  std::string data(size, '\0');
  if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, nullptr,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  data.resize(size);
  if (!IsTextType(type)) return Bytes(type, data);
  return StoredValue{
      type,
      std::wstring(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t)),
      {}};
}

// Stores exactly the data given. The system adds a NUL to text data that the
// caller did not count whenever one follows it in memory, so the text is
// followed by something else here.
void WriteStored(const std::string& keyPath, const std::string& name, const StoredValue& value) {
  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &created, nullptr),
            ERROR_SUCCESS);
  const driver::RegistryKeyHandle key(created);
  const bool text = IsTextType(value.type);
  const std::wstring followed = value.characters + L'X';
  const void* data = text ? static_cast<const void*>(followed.data()) : value.bytes.data();
  const size_t size = text ? value.characters.size() * sizeof(wchar_t) : value.bytes.size();
  ASSERT_EQ(RegSetValueExW(key.Get(), Wide(name).c_str(), 0, value.type,
                           static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
            ERROR_SUCCESS);
}

// The stored characters as the program's text, without the one NUL that
// the system may have added.
std::string StoredText(const StoredValue& value) {
  std::wstring characters = value.characters;
  if (!characters.empty() && characters.back() == L'\0') characters.pop_back();
  return std::string(characters.begin(), characters.end());
}

bool KeyExists(const std::string& keyPath) {
  return driver::RegistryKey::Open(HKEY_CURRENT_USER, keyPath).has_value();
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override { driver::DeleteRegistryTree(HKEY_CURRENT_USER, kScratchKey); }
  void TearDown() override { driver::DeleteRegistryTree(HKEY_CURRENT_USER, kScratchKey); }
};

TEST_F(SettingsStoreTest, StoresTextAndDeletesTheValueForTheEmptyText) {
  EXPECT_TRUE(RegWriteText(HKEY_CURRENT_USER, kScratchKey, "v", "Blue Sky"));
  const auto stored = ReadStored(kScratchKey, "v");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(StoredText(*stored), "Blue Sky");

  EXPECT_TRUE(RegWriteText(HKEY_CURRENT_USER, kScratchKey, "v", ""));
  EXPECT_FALSE(ReadStored(kScratchKey, "v")) << "the empty text must delete the value";
  // Deleting what is not there is no failure.
  EXPECT_TRUE(RegWriteText(HKEY_CURRENT_USER, kScratchKey, "v", ""));
}

TEST_F(SettingsStoreTest, ReadsWhatAnyWriterStoredAsTextUpToItsFirstNul) {
  const struct {
    const char* name;
    StoredValue stored;
    std::string text;
  } cases[] = {
      {"text without NUL", Text(L"abc"), "abc"},
      {"text with its NUL counted", Text({L'a', L'b', L'c', L'\0'}), "abc"},
      {"NUL inside the data", Text({L'a', L'b', L'\0', L'c', L'd'}), "ab"},
      {"no data", Text(L""), ""},
      {"type not inspected: binary", Bytes(REG_BINARY, "xyz"), "xyz"},
      {"type not inspected: number", Bytes(REG_DWORD, "ab\0\0"s), "ab"},
      {"long text", Text(std::wstring(5000, L'q')), std::string(5000, 'q')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStored(kScratchKey, "v", c.stored);
    EXPECT_EQ(RegReadText(HKEY_CURRENT_USER, kScratchKey, "v"), c.text);
  }
}

TEST_F(SettingsStoreTest, ReadingAMissingValueGivesTheEmptyTextAndCreatesTheKey) {
  ASSERT_FALSE(KeyExists(kScratchKey));

  EXPECT_EQ(RegReadText(HKEY_CURRENT_USER, kScratchKey, "absent"), "");

  EXPECT_TRUE(KeyExists(kScratchKey));
  EXPECT_FALSE(ReadStored(kScratchKey, "absent"));
}

// Slot texts as stored, slot 0 first; nullopt for an absent slot.
using Slots = std::array<std::optional<std::string>, 11>;

Slots StoredSlots() {
  Slots slots;
  for (int slot = 0; slot < 11; ++slot) {
    const auto stored = ReadStored(kSettingsKeyPath, "Search_String_" + std::to_string(slot));
    if (!stored) continue;
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ)) << "slot " << slot;
    slots[slot] = StoredText(*stored);
  }
  return slots;
}

// A combo box of the kind the search page has, for the history to fill.
class ScratchComboBox {
 public:
  ScratchComboBox()
      : window_(CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWN | WS_VSCROLL, 0, 0, 200,
                                200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {}
  ~ScratchComboBox() {
    if (window_) DestroyWindow(window_);
  }
  ScratchComboBox(const ScratchComboBox&) = delete;
  ScratchComboBox& operator=(const ScratchComboBox&) = delete;

  HWND Handle() const { return window_; }

  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    const auto count = SendMessageA(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendMessageA(window_, CB_GETLBTEXTLEN, i, 0);
      std::vector<char> buffer(static_cast<size_t>(length) + 1);
      SendMessageA(window_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
      items.emplace_back(buffer.data());
    }
    return items;
  }

  std::string EditText() const {
    char text[256] = {};
    GetWindowTextA(window_, text, sizeof text);
    return text;
  }

 private:
  HWND window_;
};

class SearchHistoryTest : public testing::Test {
 protected:
  void SetUp() override { driver::DeleteRegistryTree(HKEY_CURRENT_USER, kSettingsKeyPath); }
};

TEST_F(SearchHistoryTest, EachSearchShiftsTheSlotsAndBecomesSlotZero) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> before;
    std::vector<std::string> queries;
    Slots after;
  };
  const Case cases[] = {
      {"twelve searches A to L",
       {},
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
       {"L", "K", "J", "I", "H", "G", "F", "E", "D", "C", "B"}},
      {"A, B, A", {}, {"A", "B", "A"}, {"A", "B", "A"}},
      {"an empty query deletes slot 0 after the shift",
       {{0, "B"}, {1, "A"}},
       {""},
       {std::nullopt, "B", "A"}},
      {"a gap", {{0, "A"}, {2, "C"}}, {"D"}, {"D", "A", "C", "C"}},
      {"queries are kept exactly as typed", {}, {" two  words ", "%41&"}, {"%41&", " two  words "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver::DeleteRegistryTree(HKEY_CURRENT_USER, kSettingsKeyPath);
    for (const auto& [slot, text] : c.before)
      WriteStored(kSettingsKeyPath, "Search_String_" + std::to_string(slot), Text(Wide(text)));

    for (const std::string& query : c.queries) AddSearchToHistory(query);

    EXPECT_EQ(StoredSlots(), c.after);
  }
}

TEST_F(SearchHistoryTest, FillsTheQueryBoxWithElevenSlotsNewestFirst) {
  ScratchComboBox combo;
  ASSERT_TRUE(combo.Handle());
  SetWindowTextA(combo.Handle(), "typed text");
  SendMessageA(combo.Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("stale item"));
  // Another writer's NUL-terminated value reads like the program's own.
  WriteStored(kSettingsKeyPath, "Search_String_0", Text({L'C', L'\0'}));
  AddSearchToHistory("B");
  AddSearchToHistory("A");

  FillHistoryCombo(win::ComboBox(combo.Handle()));

  EXPECT_EQ(combo.Items(),
            (std::vector<std::string>{"A", "B", "C", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(combo.EditText(), "");
}

class InstallIdTest : public testing::Test {
 protected:
  void SetUp() override { driver::DeleteRegistryTree(HKEY_CURRENT_USER, kIdentityKeyPath); }
};

bool IsNewInstallId(const std::string& id) {
  return id.size() == 9 && id.find_first_not_of("123456789") == std::string::npos;
}

TEST_F(InstallIdTest, FirstCallMakesNineDigitsAndStoresThem) {
  const std::string id = GetInstallId();

  EXPECT_TRUE(IsNewInstallId(id)) << id;
  const auto stored = ReadStored(kIdentityKeyPath, "nid");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(StoredText(*stored), id);
  EXPECT_EQ(GetInstallId(), id);
}

TEST_F(InstallIdTest, KeepsAnyStoredTextAndReplacesOnlyAnEmptyOne) {
  struct Case {
    const char* name;
    StoredValue stored;
    std::optional<std::string> returned;  // nullopt: a new id
  };
  // Stored without a NUL, so a rewrite through the program's own writes,
  // which end in one, would show.
  const Case cases[] = {
      {"edited by hand", Text(L"my own id"), "my own id"},
      {"digits of another length", Text(L"12"), "12"},
      {"stored with its NUL", Text({L'1', L'2', L'3', L'\0'}), "123"},
      {"empty", Text(L""), std::nullopt},
      {"only a NUL", Text({L'\0'}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStored(kIdentityKeyPath, "nid", c.stored);

    const std::string id = GetInstallId();

    const auto after = ReadStored(kIdentityKeyPath, "nid");
    ASSERT_TRUE(after);
    if (c.returned) {
      EXPECT_EQ(id, *c.returned);
      EXPECT_EQ(after->characters, c.stored.characters) << "a stored id must not be rewritten";
    } else {
      EXPECT_TRUE(IsNewInstallId(id)) << id;
      EXPECT_EQ(StoredText(*after), id);
    }
  }
}

}  // namespace
