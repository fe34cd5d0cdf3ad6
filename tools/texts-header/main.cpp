// Makes the header of a texts table's CP932 constants, and the list of them
// by name for the texts test, at build time on the build machine:
//   texts-header <table> <table name> <include> <namespace> <header> <index>
// <table name> is the table below the source folder and <include> the path
// the code includes the header by, both for the readers of what is made.
// A table that breaks a rule writes nothing: every row at fault is named on
// the standard error, as "<table>:<line>: error: ...", and the exit code is 1.
// A file that would not change is not written again, so that a new build of
// this program alone compiles nothing again.

#include "texts_header.h"
#include "texts_table.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  contents = all.str();
  return !in.bad();
}

bool WriteIfChanged(const fs::path& path, const std::string& contents) {
  std::string before;
  if (ReadFile(path, before) && before == contents) return true;
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: texts-header <table> <table name> <include> <namespace> <header> <index>\n";
    return 2;
  }
  const fs::path table_path = argv[1];
  const texts_header::HeaderNames names{argv[2], argv[3], argv[4]};
  std::string contents;
  if (!ReadFile(table_path, contents)) {
    std::cerr << table_path.string() << ": error: cannot read the table\n";
    return 1;
  }
  const texts_header::Table table = texts_header::ReadTable(contents, table_path.string());
  if (!table.errors.empty()) {
    for (const std::string& error : table.errors) std::cerr << error << "\n";
    return 1;
  }
  for (const auto& [path, text] : {std::pair{fs::path(argv[5]), texts_header::HeaderText(table.lines, names)},
                                   std::pair{fs::path(argv[6]), texts_header::IndexText(table.lines, names)}}) {
    if (!WriteIfChanged(path, text)) {
      std::cerr << path.string() << ": error: cannot write\n";
      return 1;
    }
  }
  return 0;
}
