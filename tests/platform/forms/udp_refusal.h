#pragma once

// What SetLocalPort reported: the port and the problem, or nothing when the
// port opened.

#include "platform/forms/udp_receiver.h"

#include <functional>
#include <optional>

namespace forms_testing {

struct Refusal {
  int port;
  TNMUDP::PortProblem problem;
  friend bool operator==(const Refusal&, const Refusal&) = default;
};

inline std::optional<Refusal> OpenRefusal(const std::function<void()>& open) {
  try {
    open();
  } catch (const TNMUDP::PortError& e) {
    return Refusal{e.Port(), e.Problem()};
  }
  return std::nullopt;
}

}  // namespace forms_testing
