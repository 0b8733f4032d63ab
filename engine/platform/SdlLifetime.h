#pragma once
// The process-wide SDL state the hosts share, kept behind the SDL backend.

#include <string>

namespace sky {

/// The folder the running program lies in, without a trailing slash; empty when unknown.
std::string programDirectory();

/// Ends what is left of SDL once every host has closed its own part.
void quitSdl();

}  // namespace sky
