// The read loop every data file goes through, driven as file systems drive
// it: pieces of any size per read, a size reported at the open that is right,
// too small (the file grew), too large (it shrank) or none, a cap, a read
// error. Whatever comes back is the file's first bytes and at least what
// the open reported, never more than the cap; and where nothing odd happened
// the file comes back whole, or not at all when it is over the cap. Then the
// same bytes from a real file.
//
// Input: reported-size mode, cap, error place, read sizes, a zero byte, content.

#include "fuzz_support.h"
#include "platform/data_file_platform.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t reported_mode = input.Byte();
  const std::size_t max_bytes = std::size_t{input.Byte()} * 64 + input.Byte();
  const std::uint8_t error_at = input.Byte();
  const std::string_view pieces = input.Field('\0');
  const std::string_view content = input.Rest();

  std::size_t reported = content.size();
  switch (reported_mode % 4) {
    case 0: break;                                                       // as it is
    case 1: reported = 0; break;                                         // reports no size
    case 2: reported = content.size() / (2 + reported_mode / 4); break;  // grew since the open
    default: reported = content.size() + reported_mode; break;           // shrank since the open
  }
  const bool with_error = error_at % 8 == 0;

  std::size_t at = 0;
  std::size_t call = 0;
  const data_file::Contents got = data_file::platform::ReadToEnd(
      reported, max_bytes, [&](char* into, std::size_t room) -> std::optional<std::size_t> {
        if (with_error && call == error_at / 8u) return std::nullopt;
        const std::size_t piece = pieces.empty() ? room : std::size_t{static_cast<std::uint8_t>(pieces[call % pieces.size()])};
        ++call;
        const std::size_t n = std::min({room, piece == 0 ? room : piece, content.size() - at});
        if (n > 0) std::memcpy(into, content.data() + at, n);
        at += n;
        return n;
      });

  if (got.Read()) {
    if (got.size > max_bytes) fuzz::Differs("read more than the cap");
    if (!content.starts_with(got.View())) fuzz::Differs("not the file's first bytes");
    if (got.size < std::min(reported, content.size()))
      fuzz::Differs("less than the size reported at the open");
    if (reported >= content.size() && got.size != content.size())
      fuzz::Differs("a file that did not grow is cut");
  } else {
    if (got.size != 0) fuzz::Differs("an unreadable file with bytes");
    if (!with_error && reported <= max_bytes && content.size() <= max_bytes) {
      fuzz::Differs("a file within the cap is unreadable");
    }
  }
  if (!with_error && reported == content.size()) {
    if (content.size() > max_bytes ? got.Read() : !got.Read()) fuzz::Differs("the cap applied wrongly");
  }

  // The real reader, on a real file: whole within the cap, else unreadable.
  const std::filesystem::path file = fuzz::ScratchFolder() / "data.txt";
  fuzz::WriteFile(file, content);
  const data_file::Contents real = data_file::Read(file, max_bytes);
  if (content.size() <= max_bytes ? (!real.Read() || real.View() != content) : real.Read()) {
    fuzz::Differs("data_file::Read of a plain file");
  }
  return 0;
}
