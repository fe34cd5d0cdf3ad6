// Opening the editor: the choices and texts shown for what ringdex.ini holds.

#include "editor_fixture.h"

namespace {

using testing_support::Sjis;

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // empty: no settings file at all
  int router;                       // 1, 2 or 3: the selected router choice
  std::string phrase;               // Edit1 (UTF-8)
  bool typed_port;                  // RadioButton7 rather than RadioButton6
  std::string port;                 // Edit4
  bool folder;                      // RadioButton5 rather than RadioButton4
  std::string dir;                  // Edit2 (UTF-8)
};

// Test names and failures name the case instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::string Ini(std::string_view lines) { return Sjis(lines); }

const LoadCase kLoadCases[] = {
    {"NoFile", std::nullopt, 1, "", false, "", false, ""},
    {"Rtx1000Phrase", Ini("[SYSTEM]\r\nDETECT=Detect call at bri1 from\r\n"), 1, "", false, "",
     false, ""},
    {"Rt56vPhrase", Ini("[SYSTEM]\r\nDETECT=InComing Call from\r\n"), 2, "", false, "", false, ""},
    {"PhraseDifferingOnlyInCase", Ini("[SYSTEM]\r\nDETECT=Incoming call from\r\n"), 3,
     "Incoming call from", false, "", false, ""},
    {"JapanesePhrase", Ini("[SYSTEM]\r\nDETECT=着信 from\r\n"), 3, "着信 from",
     false, "", false, ""},
    {"EmptyDetect", Ini("[SYSTEM]\r\nDETECT=\r\n"), 3, "", false, "", false, ""},
    {"Port514", Ini("[SYSTEM]\r\nSERVERPORT=514\r\n"), 1, "", false, "", false, ""},
    {"Port520", Ini("[SYSTEM]\r\nSERVERPORT=520\r\n"), 1, "", true, "520", false, ""},
    {"PortInHex", Ini("[SYSTEM]\r\nSERVERPORT=0x208\r\n"), 1, "", true, "520", false, ""},
    {"NegativePort", Ini("[SYSTEM]\r\nSERVERPORT=-5\r\n"), 1, "", true, "-5", false, ""},
    {"PortNotANumber", Ini("[SYSTEM]\r\nSERVERPORT=abc\r\n"), 1, "", false, "", false, ""},
    {"EmptyDir", Ini("[DIC]\r\nDIR=\r\nAUTOCPY=1\r\n"), 1, "", false, "", false, ""},
    {"DirSet", Ini("[DIC]\r\nDIR=/srv/マスター\r\n"), 1, "", false, "", true,
     "/srv/マスター"},
    {"EverythingSetAndAWindowPosition",
     Ini("[POS]\r\nT=0\r\nL=0\r\nH=200\r\nW=400\r\n[SYSTEM]\r\nDETECT=InComing Call from\r\n"
         "SERVERPORT=10514\r\n[DIC]\r\nDIR=C:\\teldic\\\r\nAUTOCPY=0\r\n"),
     2, "", true, "10514", true, "C:\\teldic\\"},
};

class LoadTest : public EditorTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, ShowsTheStoredSettingsAsTheDialogsChoices) {
  const LoadCase& c = GetParam();
  if (c.file) WriteIni(*c.file);

  auto form = OpenEditor();

  EXPECT_EQ(form->RadioButton1->Checked(), c.router == 1);
  EXPECT_EQ(form->RadioButton2->Checked(), c.router == 2);
  EXPECT_EQ(form->RadioButton3->Checked(), c.router == 3);
  EXPECT_EQ(Shown(form->Edit1), c.phrase);
  EXPECT_EQ(form->RadioButton6->Checked(), !c.typed_port);
  EXPECT_EQ(form->RadioButton7->Checked(), c.typed_port);
  EXPECT_EQ(Shown(form->Edit4), c.port);
  EXPECT_EQ(form->RadioButton4->Checked(), !c.folder);
  EXPECT_EQ(form->RadioButton5->Checked(), c.folder);
  EXPECT_EQ(Shown(form->Edit2), c.dir);
  // The window reset is never taken from the file.
  EXPECT_FALSE(form->CheckBox1->Checked());
  // Opening reads only: no file is made, none is changed, nothing is said.
  EXPECT_EQ(FileBytes(), c.file.value_or("<none>"));
  EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, LoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
