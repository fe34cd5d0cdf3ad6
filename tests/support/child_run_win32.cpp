/*
 * Starts the running test executable again through CreateProcessW and waits on its handle for the
 * exit code. process_ owns that handle, with -1 meaning none, and whichever of Wait and the
 * destructor ends the run closes it.
 */
#include "support/child_process.h"

#include <windows.h>

#include <filesystem>

namespace testing_support {
namespace {

std::wstring ThisProgram() {
  std::wstring name(32768, L'\0');
  // The call returns the length without the terminating null, so this trims the buffer to the path
  // itself.
  name.resize(::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return name;
}

}  // namespace

ChildRun::ChildRun(const std::string& role, const std::string& argument) {
  const std::wstring program = ThisProgram();
  // The quotes keep a program path with spaces in one piece. CreateProcessW may write into the
  // command line, so it needs this modifiable buffer.
  std::wstring command =
      L"\"" + program + L"\" " + std::filesystem::path(ChildRoleArgument(role, argument)).native();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    return;
  }
  ::CloseHandle(info.hThread);
  process_ = reinterpret_cast<std::intptr_t>(info.hProcess);
}

ChildRun::~ChildRun() {
  if (process_ == -1) return;
  const HANDLE process = reinterpret_cast<HANDLE>(process_);
  ::TerminateProcess(process, 9);
  ::WaitForSingleObject(process, INFINITE);
  ::CloseHandle(process);
}

std::optional<int> ChildRun::Wait(std::chrono::milliseconds limit) {
  if (process_ == -1) return std::nullopt;
  const HANDLE process = reinterpret_cast<HANDLE>(process_);
  std::optional<int> code;
  if (::WaitForSingleObject(process, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    if (::GetExitCodeProcess(process, &exit_code)) code = static_cast<int>(exit_code);
  } else {
    ::TerminateProcess(process, 9);
    ::WaitForSingleObject(process, INFINITE);
  }
  ::CloseHandle(process);
  // The handle is closed by now, so a second Wait returns nothing and the destructor leaves it
  // alone.
  process_ = -1;
  return code;
}

}  // namespace testing_support
