#pragma once
// A host loop: the surface the frames draw on and the source of their input. The runner opens
// it, launches the application, lets it loop and closes it.

#include <memory>
#include <string>

namespace sky {

class FrameDriver;
class Renderer;
struct RunOptions;

class Host {
public:
    virtual ~Host() = default;
    /// Prepares the surface (the desktop window may open later, when the game asks for a view).
    /// False with the reason in `error`.
    virtual bool open(const RunOptions& options, std::string& error) = 0;
    /// After launch: makes sure there is a view when the game made none.
    virtual void ensureView() = 0;
    /// Runs frames until the driver is finished or the user quits.
    virtual void loop(FrameDriver& driver) = 0;
    /// Frees the surface, the renderer and SDL; the director is already gone.
    virtual void close() = 0;
};

std::unique_ptr<Host> makeHeadlessHost();
std::unique_ptr<Host> makeDesktopHost();

}  // namespace sky
