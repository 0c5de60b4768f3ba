#include "fault.h"
#include "fault_arguments.h"
#include "file_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace {

TEST(FileFault, ParsesEachKindWithItsArguments) {
  const auto nolength = ParseFaultArguments({{"kind", "nolength"}});
  ASSERT_TRUE(nolength.fault) << nolength.error;
  EXPECT_EQ(nolength.fault->kind, FaultKind::NoLength);

  const auto trickle = ParseFaultArguments({{"kind", "trickle"}, {"bytes", "4096"}, {"ms", "50"}});
  ASSERT_TRUE(trickle.fault) << trickle.error;
  EXPECT_EQ(trickle.fault->kind, FaultKind::Trickle);
  EXPECT_EQ(trickle.fault->bytes, 4096u);
  EXPECT_EQ(trickle.fault->intervalMs, 50);

  const auto drop = ParseFaultArguments({{"kind", "dropafter"}, {"bytes", "0"}});
  ASSERT_TRUE(drop.fault) << drop.error;
  EXPECT_EQ(drop.fault->kind, FaultKind::DropAfter);
  EXPECT_EQ(drop.fault->bytes, 0u);

  const auto redirect =
      ParseFaultArguments({{"kind", "redirect"}, {"location", "http://other.example/b.mp3"}});
  ASSERT_TRUE(redirect.fault) << redirect.error;
  EXPECT_EQ(redirect.fault->kind, FaultKind::Redirect);
  EXPECT_EQ(redirect.fault->status, 302);
  EXPECT_EQ(redirect.fault->location, "http://other.example/b.mp3");

  EXPECT_TRUE(IsFileFault(*nolength.fault));
  EXPECT_TRUE(IsFileFault(*trickle.fault));
  EXPECT_TRUE(IsFileFault(*drop.fault));
  EXPECT_FALSE(IsFileFault(*redirect.fault));
}

TEST(FileFault, RefusesMissingOrBadArguments) {
  const std::map<std::string, std::string> bad[] = {
      {{"kind", "trickle"}, {"bytes", "10"}},
      {{"kind", "trickle"}, {"ms", "10"}},
      {{"kind", "trickle"}, {"bytes", "0"}, {"ms", "10"}},
      {{"kind", "trickle"}, {"bytes", "10"}, {"ms", "-1"}},
      {{"kind", "trickle"}, {"bytes", "10"}, {"ms", "60001"}},
      {{"kind", "dropafter"}},
      {{"kind", "dropafter"}, {"bytes", "-5"}},
      {{"kind", "dropafter"}, {"bytes", "12k"}},
      {{"kind", "redirect"}},
      {{"kind", "redirect"}, {"location", "/relative.mp3"}},
      {{"kind", "redirect"}, {"location", "ftp://h/a.mp3"}},
      {{"kind", "redirect"}, {"location", "http://h/a\r\nX-Injected: 1"}},
  };
  for (const auto& arguments : bad) {
    const auto result = ParseFaultArguments(arguments);
    EXPECT_FALSE(result.fault) << result.error;
    EXPECT_FALSE(result.error.empty());
  }
}

// A fresh folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "file-host-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileBelow, FindsFilesByTheirEscapedPathAndNothingOutsideTheFolder) {
  ScratchFolder root;
  const auto served = root.Path() / "served";
  WriteFile(served / "a.mp3", "a");
  WriteFile(served / "Album One" / "two words.mp3", "b");
  WriteFile(served / "100%.mp3", "c");
  WriteFile(root.Path() / "secret.mp3", "outside");
  std::filesystem::create_directories(served / "folder.mp3");

  const struct {
    const char* wirePath;
    std::optional<std::filesystem::path> found;
  } cases[] = {
      {"/a.mp3", served / "a.mp3"},
      {"/Album%20One/two%20words.mp3", served / "Album One" / "two words.mp3"},
      {"/Album%20One//./two%20words.mp3", served / "Album One" / "two words.mp3"},
      {"/100%25.mp3", served / "100%.mp3"},
      {"/A.mp3", std::nullopt},
      {"/../secret.mp3", std::nullopt},
      {"/Album%20One/%2E%2E/%2E%2E/secret.mp3", std::nullopt},
      {"/a.mp3%00.txt", std::nullopt},
      {"/folder.mp3", std::nullopt},
      {"/", std::nullopt},
      {"a.mp3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FileBelow(served, c.wirePath), c.found) << c.wirePath;
}

TEST(FileHost, RefusesAFolderThatIsNotThere) {
  Script script;
  EXPECT_THROW(FileHost(script, "/nonexistent-folder", "files.example"), std::runtime_error);
  EXPECT_NO_THROW(FileHost(script, "", "files.example"));
}

}  // namespace
