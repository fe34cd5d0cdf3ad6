#include "ringdex/phone_book_registration.h"

#include "platform/cp932.h"
#include "platform/forms/application.h"
#include "platform/forms/failure_text.h"
#include "platform/forms/message_box.h"
#include "ringdex/phone_book_entry_form.h"
#include "ringdex/phone_book_writer.h"
#include "ringdex/texts.h"

namespace calllog {
namespace {

void ReportFailure(const std::filesystem::path& phone_book, const std::error_code& error, bool writing) {
  message_box::Show(application::Title(), PhoneBookFailure(phone_book, error, writing), message_box::Icon::Error);
}

// "電話帳の名前「old」を「new」に変更しますか？"
bool MayRename(std::string_view old_name, std::string_view new_name) {
  std::string question(texts::kRenameQuestionOpen);
  question += old_name;
  question += texts::kRenameQuestionMiddle;
  question += new_name;
  question += texts::kRenameQuestionClose;
  return message_box::Ask(application::Title(), question);
}

}  // namespace

std::string PhoneBookFailure(const std::filesystem::path& phone_book, const std::error_code& error, bool writing) {
  std::string text(texts::kPhoneBookFileOpen);
  text += ' ';
  text += cp932::FromPath(phone_book);
  text += ' ';
  text += writing ? texts::kPhoneBookNotWritten : texts::kPhoneBookNotRead;
  text += '\n';
  text += failure_text::ReasonText(error);
  return text;
}

void RegisterCaller(TForm* owner, const CallLineNumber& number, const RegistrationTarget& target) {
  const EntryName current = ReadEntryName(target.phone_book, number.digits);
  if (current.error) return ReportFailure(target.phone_book, current.error, false);

  std::string name;
  {
    TPhoneBookEntryForm form(owner, number.written, current.name.value_or(""));
    if (form.ShowModal() != mrOk) return;
    name = form.Name();
  }

  // Read again: the file may have changed while the dialog was open. A name
  // there is changed only once the user has seen it.
  const EntryName now = ReadEntryName(target.phone_book, number.digits);
  if (now.error) return ReportFailure(target.phone_book, now.error, false);
  if (now.name && !now.name->empty() && *now.name != name && !MayRename(*now.name, name)) return;

  const StoredEntry stored = StoreEntry(target.phone_book, number.digits, name);
  if (stored.outcome == StoredEntry::Outcome::kFailed) return ReportFailure(target.phone_book, stored.error, true);

  if (target.refresh_copy && !target.refresh_copy()) {
    message_box::Show(application::Title(), texts::kCopyNotRefreshed, message_box::Icon::Error);
  }
}

}  // namespace calllog
