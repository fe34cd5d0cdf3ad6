#pragma once

// What the logger has received since its start, for the person setting it
// up: the listening state, the counts, the last datagrams in a fixed ring,
// and hints drawn from what was seen. Recording a datagram copies at most
// kShownBytes of it and allocates nothing, whatever the rate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace calllog {

// What became of a datagram.
enum class Reception { kCall, kNoPhrase, kRefused, kDropped };

class ReceptionMonitor {
 public:
  static constexpr std::size_t kKeptDatagrams = 50;
  static constexpr std::size_t kShownBytes = 100;
  // Refused senders named; the rest are only counted.
  static constexpr std::size_t kNamedSenders = 8;

  struct Datagram {
    std::tm time{};
    Reception outcome = Reception::kCall;
    std::array<char, kShownBytes> bytes{};
    std::uint8_t size = 0;
    std::array<char, 46> from{};  // an IPv4 or IPv6 address as text
    std::uint8_t from_size = 0;

    std::string_view Bytes() const { return {bytes.data(), size}; }
    std::string_view From() const { return {from.data(), from_size}; }
  };

  struct Counts {
    std::uint64_t received = 0;  // all of the below
    std::uint64_t calls = 0;
    std::uint64_t no_phrase = 0;
    std::uint64_t refused = 0;
    std::uint64_t dropped = 0;
  };

  explicit ReceptionMonitor(std::time_t started = std::time(nullptr)) : started_(started) {}

  void Record(Reception outcome, std::string_view bytes, std::string_view from, const std::tm& time);

  const Counts& Totals() const { return counts_; }
  // The datagrams kept, newest first: 0 is the last one recorded.
  std::size_t KeptCount() const;
  const Datagram& Kept(std::size_t newest_first) const;
  // Grows with every datagram recorded: a window shows what is new since.
  std::uint64_t Recorded() const { return counts_.received; }

  // The refused senders, in the order they were first refused: the first
  // kNamedSenders, and whether there were more.
  const std::vector<std::string>& RefusedSenders() const { return refused_senders_; }
  bool MoreRefusedSenders() const { return more_refused_senders_; }

  // The UDP port and why it is not open (CP932); an empty problem: it is.
  void SetListening(int port, std::string_view problem);
  int Port() const { return port_; }
  bool Listening() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  std::time_t Started() const { return started_; }

 private:
  std::time_t started_;
  Counts counts_;
  std::array<Datagram, kKeptDatagrams> ring_{};
  std::size_t next_ = 0;  // the slot the next datagram goes to
  std::vector<std::string> refused_senders_;
  bool more_refused_senders_ = false;
  int port_ = 0;
  std::string problem_;
};

// A datagram's first bytes as a line of text: CP932 characters as they are,
// each control byte (and a byte that cannot stand alone) as "<0A>".
std::string ShownText(std::string_view bytes);

// The outcome's word: 着信, 検出文字列なし, 拒否, 破棄.
std::string_view ReceptionText(Reception outcome);

// How long nothing may come before the router's and the firewall's settings
// are the likely cause.
inline constexpr int kQuietSeconds = 120;

// What to look at, in Japanese (CP932), from what the monitor saw by `now`:
// the port that is not open; nothing received after kQuietSeconds (the
// router's syslog host, the firewall); datagrams but no call (the detect
// phrase, quoted); every datagram refused (ALLOWFROM). Each hint is a few
// short lines; none while the calls come.
std::vector<std::string> Hints(const ReceptionMonitor& monitor, std::time_t now,
                               std::string_view detect_text);

}  // namespace calllog
