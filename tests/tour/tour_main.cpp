// A short guided tour of the program for the run command on a machine
// without a display: starts tunevolt.exe, searches for a word and leaves the
// program open with its results, so a screenshot can be taken.
//   tunevolt_tour.exe <Windows path of tunevolt.exe> <query>
#include "driver/app_process.h"
#include "driver/app_test.h"
#include "driver/controls.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tunevolt_tour <tunevolt.exe> <query>\n");
    return 2;
  }
  try {
    driver::AppProcess app(argv[1]);
    const driver::MainWindow main = driver::WaitForMainWindow(app);
    HWND query = GetWindow(driver::ChildById(main.searchPage, driver::ids::kQuery), GW_CHILD);
    driver::SetText(query, argv[2]);
    // A sent click returns once the search has ended.
    driver::Click(driver::ChildById(main.searchPage, driver::ids::kSearch));
    std::printf("%s\n",
                driver::TextOf(driver::ChildById(main.searchPage, driver::ids::kSearchStatus))
                    .c_str());
    app.Release();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tour: %s\n", error.what());
    return 1;
  }
}
