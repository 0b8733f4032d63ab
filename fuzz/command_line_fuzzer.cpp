// The command line: any arguments (split at NUL bytes) parse to options or to a message.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/RunOptions.h"

// Turns the input into an argument list behind a fixed program name, parses it, and checks the
// ranges of what was accepted. A command line the parser rejects ends the run with no further
// checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"skyrend"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(char(data[i]));
        }
    }
    // "a", NUL, NUL, "b" gives "a", "" and "b", but a NUL at the very end adds no empty argument
    // after it.
    if (!current.empty()) args.push_back(current);
    const sky::RunOptionsResult result = sky::parseRunOptions(args);
    if (!result.ok()) return 0;
    const sky::RunOptions& o = result.options;
    if (o.frames) SKY_FUZZ_CHECK(*o.frames >= 0);
    for (const auto& shot : o.screenshots) SKY_FUZZ_CHECK(shot.frame >= 0 && !shot.path.empty());
    SKY_FUZZ_CHECK(o.windowWidth >= 0 && o.windowHeight >= 0);
    return 0;
}
