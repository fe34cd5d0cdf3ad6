#include "logger_fixture.h"

#include "platform/forms/application.h"
#include "platform/forms/memo.h"
#include "ringdex/texts.h"
#include "support/udp_port.h"

#include <stdexcept>

namespace logger_testing {

void SendDatagram(int port, std::string_view bytes, const char* from) {
  testing_support::SendUdp(port, bytes, from);
}

std::string CallDatagram(std::string_view number) {
  return "<190>Jun 10 14:03:27 192.168.0.1 [ISDN] Detect call at bri1 from " + std::string(number);
}

std::vector<std::string> HistoryLines(const std::filesystem::path& file) {
  const std::string text = testing_support::ReadBytes(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

LoggerTest::LoggerTest() {
  message_box::SetResponder(
      [this](const message_box::Shown& shown) {
        boxes_.push_back(shown);
        if (while_box_open_) while_box_open_(shown);
      },
      [this](const message_box::Shown&) { return answer_yes_; });
  application::SetTitle(texts::kProductTitle);
  // The program would end: counted instead, as the loop is the test's.
  application::SetTerminator([this](int) { ++end_requests_; });
}

LoggerTest::~LoggerTest() {
  form_.reset();
  application::SetMainForm(nullptr);
  application::SetTerminator(nullptr);
  message_box::SetResponder(nullptr);
}

void LoggerTest::WriteSettings(std::string_view more_ini) {
  std::string text = "[SYSTEM]\r\nSERVERPORT=" + std::to_string(port_) + "\r\n";
  text += more_ini;
  testing_support::WriteBytes(SettingsPath(), text);
}

std::string LoggerTest::SettingsText() const { return testing_support::ReadBytes(SettingsPath()); }

TForm1& LoggerTest::StartLogger() {
  application::SetMainForm(nullptr);
  form_.reset();  // one logger at a time holds the port
  form_ = std::make_unique<TForm1>(SettingsPath(), program_dir_.path());
  // As Run makes it: its closing ends the program.
  application::SetMainForm(form_.get());
  return *form_;
}

void LoggerTest::ReceiveCall(std::string_view number) {
  const std::size_t before = form_->Memo1->Lines().Count();
  const std::string first_line = before ? form_->Memo1->Lines()[0] : std::string();
  SendDatagram(port_, CallDatagram(number));
  ASSERT_TRUE(WaitUntil([&] {
    const LineList& lines = form_->Memo1->Lines();
    return lines.Count() > 0 && (lines.Count() != before || lines[0] != first_line);
  })) << "the call did not reach the list";
}

std::vector<std::string> LoggerTest::ListLines() const { return form_->Memo1->Lines().Lines(); }

void LoggerTest::WaitUntilHistoryHoldsTheList() {
  const std::filesystem::path file = work_dir_ / "history.txt";
  // A timeout is left to the caller's own check of the file. On Windows the
  // file cannot be opened for the moment the writer replaces it: not yet.
  WaitUntil([&] {
    try {
      return std::filesystem::exists(file) && HistoryLines(file) == ListLines();
    } catch (const std::runtime_error&) {
      return false;
    }
  });
}

TForm1& OrderlyEnd::StartWithOneCall() {
  WriteSettings("[DIC]\r\nDIR=/srv/master\r\nAUTOCPY=1\r\n[POS]\r\nT=20\r\nL=10\r\nH=300\r\nW=480\r\n");
  TForm1& form = StartLogger();
  ReceiveCall("0300000001");
  // The call's own write is done before any test changes the folders.
  WaitUntilHistoryHoldsTheList();
  return form;
}

}  // namespace logger_testing
