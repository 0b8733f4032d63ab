/*
 * Makes views through one replaceable host function, with a fixed-size view of the zoomed
 * rectangle as the fallback.
 */
#include "engine/platform/ViewFactory.h"

#include "engine/base/Log.h"

namespace sky {
namespace {

ViewFactory& factory() {
    static ViewFactory f;
    return f;
}

}  // namespace

void setViewFactory(ViewFactory f) { factory() = std::move(f); }

View* View::createWithRect(const std::string& title, const Rect& rect, float zoom) {
    // Written as a negation so that NaN also becomes 1.
    if (!(zoom > 0.0f)) zoom = 1.0f;
    View* view = factory() ? factory()(ViewRequest{title, rect, zoom}) : nullptr;
    if (!view) view = new FixedView(Size(rect.size.width * zoom, rect.size.height * zoom));
    view->autorelease();
    return view;
}

}  // namespace sky
