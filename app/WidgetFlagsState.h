#pragma once
// Flag masks the widget walks pass down the tree.

namespace Engine {

namespace WidgetFlags {
// Ticked by the update walks.
constexpr int kUpdate = 1;
// Requests a redraw on every update walk.
constexpr int kRedrawEachUpdate = 2;
// Drawn by the draw walk.
constexpr int kDraw = 4;
// Found by the point search, with its children.
constexpr int kAllowMouse = 16;
}  // namespace WidgetFlags

// The normal mask applies at and above the base modal widget, the
// below-modal mask under it.
struct WidgetFlagsState {
    int normalMask = 0;
    int belowModalMask = 0;
    bool atOrAboveModal = false;

    int Effective() const { return atOrAboveModal ? normalMask : belowModalMask; }
};

// Entering a container with these masks: (mask OR add) AND NOT remove.
inline int ApplyMasks(int mask, int add, int remove) {
    return (mask | add) & ~remove;
}

}  // namespace Engine
