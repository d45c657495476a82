/*
 * Each override turns its arguments into a short text line and hands it to the virtual Add, which
 * by default appends it to the public events vector. A subclass can override Add to send the same
 * lines somewhere else. Points are written through a string stream, and touches name their phase
 * and id and end with " p" when primary.
 */
#pragma once
// Writes every input event it receives as one line of text, so tests can
// compare whole event sequences.
#include <sstream>
#include <string>
#include <vector>

#include "app/InputListenerInterface.h"

namespace EngineTest {

class RecordingInputListener : public Engine::InputListenerInterface {
public:
    // Lines in the order the events arrived; tests read or clear this vector directly.
    std::vector<std::string> events;

    void OnKeyPressed(int key) override { Add("key down " + std::to_string(key)); }
    void OnKeyReleased(int key) override { Add("key up " + std::to_string(key)); }
    // The character is written as its numeric code, so any wide character ends up as digits in the
    // line.
    void OnCharTyped(wchar_t ch) override { Add("char " + std::to_string(static_cast<int>(ch))); }
    void OnPointerPressed(float x, float y, int button) override {
        Add("press " + Point(x, y) + " " + std::to_string(button));
    }
    void OnPointerReleased(float x, float y, int button) override {
        Add("release " + Point(x, y) + " " + std::to_string(button));
    }
    void OnPointerMoved(float x, float y) override { Add("move " + Point(x, y)); }
    void OnPointerEnteredWindow() override { Add("enter"); }
    void OnPointerLeftWindow() override { Add("leave"); }
    void OnTouchBegan(int id, float x, float y, bool primary) override {
        Add(Touch("began", id, x, y, primary));
    }
    void OnTouchEnded(int id, float x, float y, bool primary) override {
        Add(Touch("ended", id, x, y, primary));
    }
    void OnTouchMoved(int id, float x, float y, bool primary) override {
        Add(Touch("moved", id, x, y, primary));
    }
    void OnTouchCancelled(int id, float x, float y, bool primary) override {
        Add(Touch("cancelled", id, x, y, primary));
    }

protected:
    // Every override goes through here, so replacing this one method redirects all recorded lines.
    virtual void Add(const std::string& event) { events.push_back(event); }

private:
    // A stream is used instead of std::to_string, so floats keep their short default form: x 1.5
    // and y 2 give "1.5,2" rather than "1.500000,2.000000".
    static std::string Point(float x, float y) {
        std::ostringstream out;
        out << x << "," << y;
        return out.str();
    }
    // For example, Touch("began", 3, 10, 20, true) gives "touch began 3 10,20 p", and the same
    // touch with primary false ends at "10,20".
    static std::string Touch(const char* what, int id, float x, float y, bool primary) {
        return std::string("touch ") + what + " " + std::to_string(id) + " " + Point(x, y) +
               (primary ? " p" : "");
    }
};

}  // namespace EngineTest
