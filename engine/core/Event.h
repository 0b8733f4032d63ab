/*
 * Carries one input event to a listener: the dispatcher builds a touch or key event for each
 * callback, sets the current target, and checks isStopped() once the callback returns. The type
 * tag tells a callback that receives an Event* which subclass it may cast to.
 */
#pragma once

namespace sky {

class Node;
class Touch;

/// Passed to listener callbacks with the event's details.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    /// The node of the listener being called.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }
    /// No further listener gets this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, Touch* touch) : Event(Type::Touch), _phase(phase), _touch(touch) {}
    TouchPhase getPhase() const { return _phase; }
    Touch* getTouch() const { return _touch; }

private:
    TouchPhase _phase;
    // Not retained: whoever builds the event keeps the touch alive for the callback, so a callback
    // must not store the event.
    Touch* _touch;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(int keyCode, bool pressed) : Event(Type::Keyboard), _keyCode(keyCode), _pressed(pressed) {}
    int getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    int _keyCode;
    bool _pressed;
};

}  // namespace sky
