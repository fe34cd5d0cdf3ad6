#include "platform/forms/application.h"

namespace application {
namespace {

std::string& TitleStorage() {
  static std::string title;
  return title;
}

}  // namespace

const std::string& Title() { return TitleStorage(); }

void SetTitle(std::string_view cp932_title) { TitleStorage().assign(cp932_title); }

}  // namespace application
