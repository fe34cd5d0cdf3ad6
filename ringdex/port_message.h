#pragma once

// What the logger reports when its UDP port cannot be opened (CP932):
// "UDPポート <port> を開けません: <reason>", or for a port out of range
// "UDPポート <port> は範囲外です (1～65535)". The reason is the system's
// own text where the logger has none of its own.

#include "platform/forms/udp_receiver.h"

#include <string>

std::string PortProblemMessage(const TNMUDP::PortError& error);
