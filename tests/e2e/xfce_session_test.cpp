// The built logger in a whole XFCE session, as offices run it: started by
// the session's autostart entry, ended by the log-out with its save, and
// started once again at the next log-in, where the session manager restores
// the saved session besides the autostart entries.

#include "notification_stand_in.h"
#include "ringdex_process.h"
#include "x_session.h"
#include "xfce_desktop.h"

#include "ringdex/texts.h"

#include <gtest/gtest.h>

#include <filesystem>

using e2e::FileLines;
using e2e::PrivateSessionBus;
using e2e::RingdexFolders;
using e2e::WaitUntil;
using e2e::XfceSession;
using e2e::XSession;

namespace {

// The running copies of a program file.
int CopiesRunning(const std::filesystem::path& program) {
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", error);
    copies += !error && exe == program ? 1 : 0;
  }
  return copies;
}

TEST(XfceSession, LogOutAndInKeepsOneLoggerWithItsListAndNames) {
  for (const std::string& missing :
       {PrivateSessionBus::Missing(), XSession::MissingPrograms(), XfceSession::Missing()}) {
    if (!missing.empty()) GTEST_SKIP() << missing << " is not installed (bash tools/setup.sh installs it)";
  }
  const PrivateSessionBus bus;
  const XSession display(XSession::ServerOnly{});
  const RingdexFolders folders;
  testing_support::WriteBytes(folders.Work() / "teldic.txt", testing_support::Sjis("0312345678,山田商店\r\n"));
  // The autostart entry starts the logger in its folder, as an office's does.
  XfceSession session(display, bus,
                      "cd '" + folders.Work().string() + "' && exec '" + folders.Program().string() + "'");
  const std::string name_line = testing_support::Sjis("山田商店 0312345678");

  session.LogIn();
  ASSERT_TRUE(WaitUntil([&] { return e2e::UdpPortBound(folders.Port()); }, 30000)) << "no logger at the log-in";
  folders.SendCall("0312345678");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0312345678") == 1; }));
  ASSERT_TRUE(session.LogOut()) << "the session did not end";

  // The log-out ended the logger with its save, and the saved session holds
  // no command to start it again: the autostart entry alone starts it.
  EXPECT_TRUE(WaitUntil([&] { return CopiesRunning(folders.Program()) == 0; }));
  std::vector<std::string> history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 3u);
  EXPECT_TRUE(history[0].ends_with(texts::kStopMarker)) << history[0];
  const std::string saved = session.SavedSession();
  EXPECT_NE(saved.find("RestartCommand="), std::string::npos) << "no session was saved";
  EXPECT_EQ(saved.find(folders.Program().string()), std::string::npos) << saved;
  EXPECT_EQ(saved.find("_Program=ringdex"), std::string::npos) << saved;

  session.LogIn();
  ASSERT_TRUE(WaitUntil([&] { return e2e::UdpPortBound(folders.Port()); }, 30000)) << "no logger at the log-in";
  // Whatever the session manager restores has started by now.
  WaitUntil([&] { return CopiesRunning(folders.Program()) > 1; }, 3000);
  EXPECT_EQ(CopiesRunning(folders.Program()), 1);
  folders.SendCall("0312345678");
  ASSERT_TRUE(WaitUntil([&] { return folders.CallsInHistory("0312345678") == 2; }));

  // The list as it was, the names from the same phone book.
  history = FileLines(folders.History());
  ASSERT_EQ(history.size(), 5u);
  EXPECT_TRUE(history[0].ends_with(name_line)) << history[0];
  EXPECT_TRUE(history[2].ends_with(texts::kStopMarker)) << history[2];
  EXPECT_TRUE(history[3].ends_with(name_line)) << history[3];

  ASSERT_TRUE(session.LogOut());
  EXPECT_TRUE(WaitUntil([&] { return CopiesRunning(folders.Program()) == 0; }));
}

}  // namespace
