// A system library opened on first use: all of its functions or none, opened once whichever
// thread asks first.
#include "platform/win32/kernel/processes/system_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using qvwin::detail::SystemLibrary;

using Cosine = double (*)(double);
using Anything = void (*)();

struct Case {
  const char* soname;
  const char* second;  // a function looked up after "cos"
  bool loaded;
  const char* errorNames;  // what the error text names
};

TEST(SystemLibrary, LoadsAllTheFunctionsOrNone) {
  const Case cases[] = {
      {"libm.so.6", "sin", true, ""},
      {"libqv-no-such-library.so.1", "sin", false, "libqv-no-such-library.so.1"},
      {"libm.so.6", "qv_no_such_function", false, "qv_no_such_function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.second);
    Cosine cosine = nullptr;
    Anything second = nullptr;
    SystemLibrary library(c.soname, {{"cos", &cosine}, {c.second, &second}});
    EXPECT_TRUE(library.error().empty());
    EXPECT_EQ(library.Load(), c.loaded);
    EXPECT_EQ(library.Load(), c.loaded);  // the first outcome stands
    if (c.loaded) {
      ASSERT_NE(cosine, nullptr);
      EXPECT_EQ(cosine(0.0), 1.0);
      EXPECT_NE(second, nullptr);
      EXPECT_TRUE(library.error().empty());
    } else {
      // A library without one of its functions fills no slot at all.
      EXPECT_EQ(cosine, nullptr);
      EXPECT_EQ(second, nullptr);
      EXPECT_NE(library.error().find(c.errorNames), std::string::npos) << library.error();
    }
  }
}

TEST(SystemLibrary, ConcurrentFirstUsesOpenTheLibraryOnce) {
  // A library nothing else in this process loads, so its reference count is the loader's alone.
  const char kSoname[] = "libbz2.so.1.0";
  ASSERT_EQ(dlopen(kSoname, RTLD_NOW | RTLD_NOLOAD), nullptr) << "already loaded by the test program";
  Anything version = nullptr;
  SystemLibrary library(kSoname, {{"BZ2_bzlibVersion", &version}});

  constexpr int kThreads = 8;
  std::promise<void> go;
  std::shared_future<void> started = go.get_future().share();
  std::vector<std::future<bool>> results;
  for (int i = 0; i < kThreads; ++i) {
    results.push_back(std::async(std::launch::async, [&] {
      started.wait();
      return library.Load();
    }));
  }
  go.set_value();
  for (auto& result : results) EXPECT_TRUE(result.get());
  EXPECT_NE(version, nullptr);

  // Opened once: one more reference taken and two given back unload it.
  void* again = dlopen(kSoname, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(again, nullptr);
  dlclose(again);
  dlclose(again);
  EXPECT_EQ(dlopen(kSoname, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
