/*
 * Checks the module and command-line calls against the running test program and the
 * libqvplatform.so library it loads. File names come back as Windows paths under Z:, and modules
 * are found by name, path or address in any case. File names are cut to the caller's buffer. The
 * command line is kept as a starter gave it, or else built from the arguments. The command-line
 * tests start this same program again through posix_spawn, select one test in it and read the
 * outcome from the exit code.
 */
#include "platform/win32/kernel/processes/module.h"

#include <dlfcn.h>
#include <link.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/kernel/handles.h"

extern char** environ;

namespace {

// Environment variables that tell Module.ChildSeesItsCommandLine what to expect. The first holds
// the whole expected line; the second holds only the part after the quoted program path.
constexpr char kExpectedLine[] = "QV_TEST_EXPECTED_COMMAND_LINE";
constexpr char kExpectedArguments[] = "QV_TEST_EXPECTED_ARGUMENTS";
// Exit code of a child whose check held. It differs from 0 and 1, so a child that skipped, matched
// no test or failed is never mistaken for a pass.
constexpr int kChildPassed = 42;

std::string ModuleFileName(HMODULE module) {
  char buffer[MAX_PATH] = {};
  // The returned length counts the characters written without the zero, so the string holds
  // exactly the name; a failure returns 0 and gives an empty string.
  DWORD length = GetModuleFileNameA(module, buffer, sizeof buffer);
  return std::string(buffer, length);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs this test program again with one test selected, extra arguments and environment.
int RunChild(const char* test, const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::string filter = std::string("--gtest_filter=") + test;
  // The child's argv is the program, then the filter, then the extra arguments. That is why the
  // expected text in CommandLineWithoutStarterIsBuiltFromTheArguments begins with the filter.
  std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), &filter[0]};
  std::vector<std::string> args = arguments;
  for (std::string& argument : args) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& variable : env) envp.push_back(&variable[0]);
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  envp.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  // A child that was killed or could not be waited for gives -1, which no exit status from 0 to
  // 255 can equal.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs this test program again with exactly one argument (the test is chosen through the
// environment), as a shell or a launcher starts a program with its text as the one argument.
int RunChildWithOneArgument(const char* test, const std::string& argument, const std::string& expected) {
  std::string one = argument;
  std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), &one[0], nullptr};
  std::vector<std::string> env = {std::string("GTEST_FILTER=") + test, std::string(kExpectedArguments) + "=" + expected};
  std::vector<char*> envp;
  for (std::string& variable : env) envp.push_back(&variable[0]);
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // Any inherited GTEST_FILTER is dropped, so the one set above is the only filter the child
    // sees.
    if (std::strncmp(*variable, "GTEST_FILTER=", 13) != 0) envp.push_back(*variable);
  }
  envp.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Module, ProgramPathIsInWindowsForm) {
  std::string path = ModuleFileName(nullptr);
  EXPECT_EQ(path.substr(0, 3), "Z:\\");
  EXPECT_TRUE(EndsWith(path, "\\platform_tests")) << path;
  EXPECT_EQ(path.find('/'), std::string::npos);
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);  // stable
  EXPECT_EQ(ModuleFileName(self), path);
  // A trailing dot: the name has no extension, so ".dll" is not added.
  EXPECT_EQ(GetModuleHandleA("PLATFORM_TESTS."), self);
}

TEST(Module, LoadedLibraryIsFoundByNameOrPathInAnyCase) {
  // The lookup ignores case: the mixed-case name finds the library, whose path is reported in
  // lower case.
  HMODULE library = GetModuleHandleA("LibQvPlatform.SO");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(library, GetModuleHandleA(nullptr));
  std::string path = ModuleFileName(library);
  EXPECT_TRUE(EndsWith(path, "\\libqvplatform.so")) << path;
  std::string upper = path.substr(0, path.size() - strlen("libqvplatform.so")) + "LIBQVPLATFORM.SO";
  EXPECT_EQ(GetModuleHandleA(upper.c_str()), library);
  // The handle is the loader's own, so dlsym and dlinfo take it.
  struct link_map* map = nullptr;
  ASSERT_EQ(dlinfo(library, RTLD_DI_LINKMAP, &map), 0);
  EXPECT_TRUE(EndsWith(map->l_name, "/libqvplatform.so")) << map->l_name;
}

TEST(Module, UnknownModulesFail) {
  EXPECT_EQ(GetModuleHandleA("Depict.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(GetModuleHandleA("libqvplatform"), nullptr);  // becomes libqvplatform.dll
  char buffer[MAX_PATH];
  // A made-up handle is not a module, so the call returns 0 characters and sets
  // ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x1234), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

int g_programData = 0;

TEST(Module, HandleFromAnAddressNamesTheModuleHoldingIt) {
  struct Case {
    const char* what;
    LPCSTR address;
    HMODULE expected;
  } cases[] = {
      {"a function of the platform library", reinterpret_cast<LPCSTR>(&GetModuleFileNameA),
       GetModuleHandleA("libqvplatform.so")},
      {"data of the program", reinterpret_cast<LPCSTR>(&g_programData), GetModuleHandleA(nullptr)},
      {"a function of the program", reinterpret_cast<LPCSTR>(&RunChild), GetModuleHandleA(nullptr)},
  };
  for (const Case& c : cases) {
    HMODULE found = reinterpret_cast<HMODULE>(0x1);
    // FROM_ADDRESS treats the name argument as an address inside a module, and UNCHANGED_REFCOUNT
    // asks for no reference to be taken.
    EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   c.address, &found))
        << c.what;
    EXPECT_EQ(found, c.expected) << c.what;
  }
  // A library finds its own file this way.
  HMODULE library = nullptr;
  ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&GetModuleFileNameA),
                                 &library));
  EXPECT_TRUE(EndsWith(ModuleFileName(library), "\\libqvplatform.so")) << ModuleFileName(library);
}

TEST(Module, HandleExByNameOrFromNoModule) {
  HMODULE found = nullptr;
  EXPECT_TRUE(GetModuleHandleExA(0, "libqvplatform.so", &found));
  EXPECT_EQ(found, GetModuleHandleA("libqvplatform.so"));
  // Preset to a non-null value, because a failing call must still set *found to null.
  found = reinterpret_cast<HMODULE>(0x1);
  EXPECT_FALSE(GetModuleHandleExA(0, "Depict.dll", &found));
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(0x10), &found));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, nullptr, &found));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_FALSE(GetModuleHandleExA(0, "libqvplatform.so", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Module, FileNameIsCutToTheBufferWithItsZero) {
  std::string path = ModuleFileName(nullptr);
  struct Case {
    DWORD size;
    DWORD result;
    bool cut;
  } cases[] = {
      {static_cast<DWORD>(path.size() + 1), static_cast<DWORD>(path.size()), false},
      {static_cast<DWORD>(path.size()), static_cast<DWORD>(path.size()), true},
      {5, 5, true},
      {1, 1, true},
  };
  for (const Case& c : cases) {
    // The buffer is one byte longer than the size passed and filled with '#', to catch a write
    // past the end.
    std::vector<char> buffer(c.size + 1, '#');
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), c.size), c.result) << c.size;
    EXPECT_EQ(GetLastError(), c.cut ? ERROR_INSUFFICIENT_BUFFER : ERROR_SUCCESS) << c.size;
    size_t kept = c.cut ? c.size - 1 : path.size();
    EXPECT_EQ(std::string(buffer.data()), path.substr(0, kept)) << c.size;
    EXPECT_EQ(buffer[c.size], '#') << c.size;  // nothing written past the buffer
  }
}

TEST(Module, CommandLineStartsWithTheQuotedProgramPathAndStays) {
  const char* line = GetCommandLineA();
  EXPECT_EQ(GetCommandLineA(), line);
  std::string text = line;
  std::string expected = "\"" + ModuleFileName(nullptr) + "\"";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
}

// Runs only as the child of the two tests below.
TEST(Module, ChildSeesItsCommandLine) {
  const char* wholeLine = getenv(kExpectedLine);
  const char* arguments = getenv(kExpectedArguments);
  if (wholeLine == nullptr && arguments == nullptr) GTEST_SKIP() << "run by the tests below";
  std::string expected = wholeLine != nullptr ? std::string(wholeLine)
                                              : "\"" + ModuleFileName(nullptr) + "\"" + arguments;
  // QV_COMMAND_LINE carries the starter's line into the child, and it must be gone from the
  // child's environment once the line has been taken.
  bool passed = expected == GetCommandLineA() && getenv("QV_COMMAND_LINE") == nullptr;
  if (!passed) fprintf(stderr, "command line: [%s]\nexpected:     [%s]\n", GetCommandLineA(), expected.c_str());
  fflush(stderr);
  // _exit bypasses gtest's own exit code, so the parent reads kChildPassed or 1 directly.
  _exit(passed ? kChildPassed : 1);
}

TEST(Module, CommandLineFromTheStarterIsKeptByteForByte) {
  // The line holds quotes, a double space, backslash-escaped quotes and a final line feed, and all
  // of them must reach the child unchanged.
  std::string line = "/[\"10.0.0.1:2020\", \"a b\",  \"\\\"q\\\"\"]\n";
  EXPECT_EQ(RunChild("Module.ChildSeesItsCommandLine", {},
                     {"QV_COMMAND_LINE=" + line, std::string(kExpectedLine) + "=" + line}),
            kChildPassed);
}

TEST(Module, CommandLineWithoutStarterIsBuiltFromTheArguments) {
  // The expected line is built from argv. "plain" stays bare and "two words" is put in quotes. The
  // quotes of the third argument are escaped with backslashes inside quotes, and the empty
  // argument becomes two quotes. Each part follows a single space, with the filter first.
  EXPECT_EQ(RunChild("Module.ChildSeesItsCommandLine", {"plain", "two words", "say \"hi\"", ""},
                     {std::string(kExpectedArguments) +
                      "= --gtest_filter=Module.ChildSeesItsCommandLine plain \"two words\" \"say \\\"hi\\\"\" \"\""}),
            kChildPassed);
}

// Started with one argument, the program reads that argument whole after its quoted path: quotes,
// spaces and a final line feed as the starter gave them, nothing quoted or escaped.
TEST(Module, CommandLineOfOneArgumentIsThatArgumentWhole) {
  const std::string texts[] = {"/[\"10.0.0.1:2020\", \"a b\",  \"\\\"q\\\"\"]\n", "plain", "two words"};
  for (const std::string& text : texts) {
    // Expected is a single space followed by the text exactly, after the quoted program path.
    EXPECT_EQ(RunChildWithOneArgument("Module.ChildSeesItsCommandLine", text, " " + text), kChildPassed) << text;
  }
}

}  // namespace
