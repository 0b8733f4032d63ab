#pragma once
// The audio files' one log channel (tag "audio").

namespace sky {

void audioLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sky
