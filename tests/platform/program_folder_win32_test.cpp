// The program folder's questions on Windows: the folder of a program that
// lies deep is found whole, not cut at the end of a MAX_PATH (260) buffer;
// the user's own folder; a read-only file refuses writes.

#include "platform/program_folder.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The role of the copy of this program: writes its program folder (UTF-16)
// into the file named by the argument.
int WriteProgramFolder(const std::string& file) {
  const std::wstring folder = program_folder::ExecutableDir().native();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(folder.data()),
            static_cast<std::streamsize>(folder.size() * sizeof(wchar_t)));
  return out ? 0 : 1;
}

const bool kRegistered = testing_support::RegisterChildRole("write-program-folder", WriteProgramFolder);

std::filesystem::path ThisProgram() {
  std::wstring name(32768, L'\0');
  name.resize(::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return name;
}

// Runs `program` with `argument` and waits for its exit code.
DWORD RunAndWait(const std::filesystem::path& program, const std::string& argument) {
  std::wstring command = L"\"" + program.native() + L"\" " + std::filesystem::path(argument).native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return ::GetLastError() + 1000;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return code;
}

// Wine starts no program from a path of MAX_PATH characters or more, so the
// deepest program it can start is the test: its name fills a MAX_PATH buffer
// to the last character before the terminating zero.
TEST(ProgramFolder, OfAProgramWhoseNameFillsMaxPathIsFoundWhole) {
  testing_support::TempDir dir;
  const std::wstring exe = L"system_tests.exe";
  std::filesystem::path folder = dir.path();
  // 事務所 in each level: Japanese names, too.
  while (folder.native().size() + 2 * 48 + exe.size() < MAX_PATH) folder /= std::wstring(45, L'a') + L"\u4E8B\u52D9\u6240";
  const std::size_t rest = MAX_PATH - 1 - folder.native().size() - 2 - exe.size();
  folder /= std::wstring(rest, L'b');
  std::filesystem::create_directories(folder);
  const std::filesystem::path copy = folder / exe;
  ASSERT_EQ(copy.native().size(), static_cast<std::size_t>(MAX_PATH - 1));
  std::filesystem::copy_file(ThisProgram(), copy);

  const std::filesystem::path answer = dir / "folder.txt";
  ASSERT_EQ(RunAndWait(copy, testing_support::ChildRoleArgument("write-program-folder", answer.string())), 0u);
  const std::string bytes = testing_support::ReadBytes(answer);
  const std::wstring got(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  EXPECT_EQ(got, folder.native());
}

TEST(ProgramFolder, OfTheUserLiesInTheLocalApplicationDataFolder) {
  const fs::path own = program_folder::PerUserDir();
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(own.is_absolute());
  EXPECT_EQ(own.filename(), "yobelo");
  EXPECT_TRUE(fs::is_directory(own.parent_path()));
}

TEST(ProgramFolder, AFileThatIsReadOnlyIsNotWritable) {
  testing_support::TempDir root;
  const fs::path ini = root / "ringdex.ini";
  testing_support::WriteBytes(ini, "[SYSTEM]\r\n");
  EXPECT_TRUE(program_folder::UserCanWriteFile(ini));
  fs::permissions(ini, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(program_folder::UserCanWriteFile(ini));
  fs::permissions(ini, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(program_folder::UserCanWriteFile(root / "missing.ini"));
}

}  // namespace
