/*
 * Builds one line of text for a UDP port that cannot be opened: the port's name and number first,
 * then a phrase chosen by the kind of problem.
 */
#include "ringdex/port_message.h"

#include "ringdex/texts.h"

std::string PortProblemMessage(const TNMUDP::PortError& error) {
  std::string text(texts::kPortName);
  text += ' ';
  text += std::to_string(error.Port());
  text += ' ';
  std::string_view reason = error.Detail();
  switch (error.Problem()) {
    case TNMUDP::PortProblem::OutOfRange:
      // Returns at once, because this phrase completes the sentence and takes no reason after it.
      return text.append(texts::kPortOutOfRange);
    case TNMUDP::PortProblem::InUse:
      reason = texts::kPortInUse;
      break;
    case TNMUDP::PortProblem::InUseOrDenied:
      reason = texts::kPortInUseOrDenied;
      break;
    case TNMUDP::PortProblem::NoPermission:
      reason = texts::kPortNoPermission;
      break;
    case TNMUDP::PortProblem::Other:
      break;
  }
  return text.append(texts::kPortCannotOpen).append(": ").append(reason);
}
