// What the program keeps between searches in the registry: the history shown
// in the query box, and the installation id sent with every search.
#include "driver/app_test.h"
#include "driver/list_rows.h"

#include <string>
#include <vector>

namespace {

using namespace driver;

using Texts = std::vector<std::string>;

class HistoryTest : public TunevoltTest {
 protected:
  HWND QueryBox() const { return SearchControl(IDC_QUERY_COMBO); }

  // The id of every search the service has seen, in order.
  Texts SentIds() const {
    Texts ids;
    const std::string key = "?id=";
    for (const LogEntry& entry : SearchRequests()) {
      const size_t start = entry.url.find(key);
      const size_t end = entry.url.find("&q=");
      if (start == std::string::npos || end == std::string::npos || end < start) {
        ids.push_back("<malformed: " + entry.url + ">");
        continue;
      }
      ids.push_back(entry.url.substr(start + key.size(), end - start - key.size()));
    }
    return ids;
  }

  std::optional<std::string> StoredId() const {
    const auto key = RegistryKey::Open(HKEY_CURRENT_USER, kInstallKey);
    return key ? key->String("nid") : std::nullopt;
  }
};

TEST_F(HistoryTest, QueryBoxListsTheSearchesNewestFirstAndKeepsTheQuery) {
  // First run: eleven empty slots, and the settings key made by reading them.
  EXPECT_EQ(ComboBoxItems(QueryBox()), Texts(11, ""));
  EXPECT_TRUE(RegistryKey::Open(HKEY_CURRENT_USER, kSettingsKey).has_value());

  Search("first");
  Search("two words");

  EXPECT_EQ(ComboBoxItems(QueryBox()),
            (Texts{"two words", "first", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(TextOf(QueryEdit()), "two words");

  // A restart shows what was stored.
  StartProgram();
  EXPECT_EQ(ComboBoxItems(QueryBox()),
            (Texts{"two words", "first", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(HistoryTest, TwelveSearchesKeepTheLastElevenAndAnEmptyQueryIsOneOfThem) {
  const Texts queries = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
  for (const std::string& query : queries) Search(query);

  EXPECT_EQ(ComboBoxItems(QueryBox()),
            (Texts{"L", "K", "J", "I", "H", "G", "F", "E", "D", "C", "B"}));

  Search("");
  EXPECT_EQ(ComboBoxItems(QueryBox()),
            (Texts{"", "L", "K", "J", "I", "H", "G", "F", "E", "D", "C"}));
}

TEST_F(HistoryTest, EverySearchSendsTheStoredInstallationId) {
  Search("one");
  Search("two");

  const auto stored = StoredId();
  ASSERT_TRUE(stored) << "no \"nid\" after the first search";
  EXPECT_EQ(stored->size(), 9u);
  EXPECT_EQ(stored->find_first_not_of("123456789"), std::string::npos) << *stored;
  EXPECT_EQ(SentIds(), (Texts{*stored, *stored}));

  // One edited by hand is used as it is.
  RegistryKey::Create(HKEY_CURRENT_USER, kInstallKey).SetString("nid", "edited-42");
  Search("three");
  EXPECT_EQ(SentIds().back(), "edited-42");
  EXPECT_EQ(StoredId(), "edited-42");
}

}  // namespace
