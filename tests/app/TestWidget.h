/*
 * Provides a widget for tests that records each call it receives as "name event" in a log the test
 * owns. It can also run callbacks from its tick, timed tick and render, so a test can change the
 * tree at exactly those moments. Make is the way to build one: it creates the shared object, gives
 * the widget its own shared_ptr and places it. Tick, Render and the focus handlers run the base
 * first and log afterwards. Key presses and pointer presses log first and then reach the base. The
 * other handlers only log, and TickTimed only counts and runs its callback.
 */
#pragma once
// A widget that writes what happens to it into a shared log ("A down 20,20
// 0 1") and runs optional actions from its tick, so tests can drive the tree
// and read back the order of events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Widget.h"
#include "app/WidgetManager.h"

namespace EngineTest {

using Log = std::vector<std::string>;

class TestWidget : public Engine::Widget {
public:
    // Prefer Make, because a widget built directly has had neither SetSelf nor Place called on it.
    TestWidget(std::string name, Log* log) : name(std::move(name)), mLog(log) {}

    static std::shared_ptr<TestWidget> Make(const std::string& name, Log* log, float x = 0,
                                            float y = 0, int width = 0, int height = 0) {
        auto widget = std::make_shared<TestWidget>(name, log);
        // Gives the widget its own shared_ptr. That pointer only exists once make_shared has
        // returned, so this cannot be done in the constructor.
        widget->SetSelf(widget);
        widget->Place(x, y, width, height);
        return widget;
    }

    std::string name;
    // Called after the tick is counted and logged, so a callback that detaches or reorders the
    // widget already sees ticks incremented.
    std::function<void(TestWidget&)> onTick;
    // Runs from TickTimed, which writes nothing to the log; tests read timedTicks instead.
    std::function<void(TestWidget&)> onTickTimed;
    // Runs after the base render and the "draw" entry, which makes it the place where a test can
    // queue an overlay.
    std::function<void(TestWidget&)> onRender;
    int ticks = 0;
    int timedTicks = 0;

    void Tick() override {
        Widget::Tick();
        ++ticks;
        Add("tick");
        if (onTick) onTick(*this);
    }
    void TickTimed(float) override {
        ++timedTicks;
        if (onTickTimed) onTickTimed(*this);
    }
    void Render(Engine::Graphics& g) override {
        Widget::Render(g);
        Add("draw");
        if (onRender) onRender(*this);
    }
    void RenderOverlayAt(Engine::Graphics&, int priority) override {
        // Logs only the priority, so a test can read back the order in which the manager replays
        // queued overlays.
        Add("overlay " + std::to_string(priority));
    }
    void OnFocusGained() override {
        Widget::OnFocusGained();
        Add("focus");
    }
    void OnFocusLost() override {
        Widget::OnFocusLost();
        Add("blur");
    }
    void OnKeyPressed(int key) override {
        Add("key down " + std::to_string(key));
        Widget::OnKeyPressed(key);
    }
    void OnKeyReleased(int key) override { Add("key up " + std::to_string(key)); }
    // Logs the character's code as a decimal number; for example, L'a' becomes "char 97".
    void OnCharTyped(wchar_t ch) override { Add("char " + std::to_string(static_cast<int>(ch))); }
    void OnPointerEnter() override { Add("enter"); }
    void OnPointerLeave() override { Add("leave"); }
    void OnPointerMove(int x, int y) override { Add("move " + Point(x, y)); }
    void OnPointerDown(int x, int y, int index, int count) override {
        // Index and count are logged as given; for example, a left press at local (20, 20) yields
        // "A down 20,20 0 1".
        Add("down " + Point(x, y) + " " + std::to_string(index) + " " + std::to_string(count));
        Widget::OnPointerDown(x, y, index, count);
    }
    // A click is a release over the widget, as a button counts it.
    void OnPointerUp(int x, int y, int index, int count) override {
        Add("up " + Point(x, y) + " " + std::to_string(index) + " " + std::to_string(count));
        // IsHovered is read at release time. A press that was dragged off the widget therefore
        // logs "up" without "click".
        if (IsHovered()) Add("click");
    }
    void OnPointerDrag(int x, int y) override { Add("drag " + Point(x, y)); }
    void OnRightClickAnywhere() override { Add("right anywhere"); }

private:
    void Add(const std::string& event) {
        // Prefixes the widget's name so that entries from several widgets in one log can be told
        // apart. A null log records nothing.
        if (mLog != nullptr) mLog->push_back(name + " " + event);
    }
    // Formats a point as "x,y" with no space, the form used in the tests' expected logs.
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    Log* mLog;
};

}  // namespace EngineTest
