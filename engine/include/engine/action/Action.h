#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace gb {

class Node;

// A timed change of a node. Time is in seconds, stepped once per frame by the action manager.
// step() consumes time and returns what is left over once the action has ended in it, so
// that sequences hand the rest of a frame to their next step.
class Action {
public:
    virtual ~Action() = default;
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // Reads start values from the target; called when the action begins, not when created.
    virtual void start(Node* target);
    // Advances by dt; returns the unused part of dt (0 while the action goes on).
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Total length in seconds; negative for endless actions.
    virtual double duration() const = 0;

    // A stopped action is no longer stepped; its sequence stops between steps too.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }

    static constexpr double kEpsilon = 1e-6;

protected:
    Node* target_ = nullptr;
    bool stopped_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// Base of actions with a duration: update(t) with t from 0 to 1.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration < 0.0 ? 0.0 : duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }

protected:
    virtual void update(double t) = 0;

private:
    double duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

class MoveTo final : public IntervalAction {
public:
    MoveTo(double d, Vec2 to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    Vec2 from_;
    Vec2 to_;
};

class MoveBy final : public IntervalAction {
public:
    MoveBy(double d, Vec2 delta) : IntervalAction(d), delta_(delta) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    Vec2 from_;
    Vec2 delta_;
};

// The short way round: see rotateToDelta.
class RotateTo final : public IntervalAction {
public:
    RotateTo(double d, float to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override;
    // start' = fmod(start, 360); delta = to - start' folded into [-180, 180]; exactly 180
    // stays +180 (clockwise).
    static void shortWay(float start, float to, float& foldedStart, float& delta);

protected:
    void update(double t) override;

private:
    float to_;
    float from_ = 0.0f;
    float delta_ = 0.0f;
};

class RotateBy final : public IntervalAction {
public:
    RotateBy(double d, float angle) : IntervalAction(d), angle_(angle) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    float angle_;
    float from_ = 0.0f;
};

class ScaleTo final : public IntervalAction {
public:
    ScaleTo(double d, float s) : IntervalAction(d), toX_(s), toY_(s) {}
    ScaleTo(double d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    float toX_, toY_;
    float fromX_ = 1.0f, fromY_ = 1.0f;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, std::uint8_t to) : IntervalAction(d), to_(to) {}
    void start(Node* target) override;

protected:
    void update(double t) override;

private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class FadeIn final : public FadeTo {
public:
    explicit FadeIn(double d) : FadeTo(d, 255) {}
};

class FadeOut final : public FadeTo {
public:
    explicit FadeOut(double d) : FadeTo(d, 0) {}
};

class DelayTime final : public IntervalAction {
public:
    explicit DelayTime(double d) : IntervalAction(d) {}

protected:
    void update(double) override {}
};

// Runs a function at once, taking no time.
class CallFunc final : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return 0.0; }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

// Steps one after the other in continuous time: what is left of a frame when a step ends goes
// to the next step in the same frame.
class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps);
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return index_ >= steps_.size(); }
    double duration() const override;
    void stop() override;

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
};

// Repeats its inner action for ever, restarting it (and so re-reading start values) each time.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return false; }
    double duration() const override { return -1.0; }
    void stop() override;

private:
    ActionPtr inner_;
};

// Repeats its inner action a fixed number of times.
class Repeat final : public Action {
public:
    Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    double duration() const override { return inner_->duration() * times_; }
    void stop() override;

private:
    ActionPtr inner_;
    unsigned times_;
    unsigned count_ = 0;
};

// Short factories so that game code reads like its timelines.
namespace act {
inline ActionPtr moveTo(double d, Vec2 p) { return std::make_unique<MoveTo>(d, p); }
inline ActionPtr moveBy(double d, Vec2 p) { return std::make_unique<MoveBy>(d, p); }
inline ActionPtr rotateTo(double d, float a) { return std::make_unique<RotateTo>(d, a); }
inline ActionPtr rotateBy(double d, float a) { return std::make_unique<RotateBy>(d, a); }
inline ActionPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s); }
inline ActionPtr scaleTo(double d, float sx, float sy) { return std::make_unique<ScaleTo>(d, sx, sy); }
inline ActionPtr fadeIn(double d) { return std::make_unique<FadeIn>(d); }
inline ActionPtr fadeOut(double d) { return std::make_unique<FadeOut>(d); }
inline ActionPtr fadeTo(double d, std::uint8_t o) { return std::make_unique<FadeTo>(d, o); }
inline ActionPtr delay(double d) { return std::make_unique<DelayTime>(d); }
inline ActionPtr call(std::function<void()> fn) { return std::make_unique<CallFunc>(std::move(fn)); }
inline ActionPtr repeatForever(ActionPtr a) { return std::make_unique<RepeatForever>(std::move(a)); }
inline ActionPtr repeat(ActionPtr a, unsigned n) { return std::make_unique<Repeat>(std::move(a), n); }

template <class... A>
ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    v.reserve(sizeof...(steps));
    (v.push_back(std::forward<A>(steps)), ...);
    return std::make_unique<Sequence>(std::move(v));
}
}  // namespace act

}  // namespace gb
