/*
 * Carries out actions that change a node over time, run call-backs, or chain and repeat other
 * actions. ActionManager calls start once, just before the first step, then step once a frame. A
 * step returns the time it did not need, and Sequence and the repeats pass that on to whatever
 * runs next, so no time is lost at the joins. Timed actions turn elapsed time into a fraction for
 * update, which sets the node from values captured in start.
 */
#include "engine/action/Action.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace gb {

void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

// --- IntervalAction ---

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0;
    done_ = false;
}

// Update ends on exactly 1.0, so the target value is reached however uneven the frames. A zero
// duration finishes here and never gets to the division below. With duration 0.1, a first step of
// 0.15 returns 0.05.
double IntervalAction::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kEpsilon >= duration_) {
        update(1.0);
        done_ = true;
        const double left = elapsed_ - duration_;
        return left > kEpsilon ? left : 0.0;
    }
    update(elapsed_ / duration_);
    return 0.0;
}

// --- the timed actions ---

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}
// Works from the captured start, not the current position, so rounding does not build up, but
// other moves made meanwhile are overwritten.
void MoveTo::update(double t) {
    const float f = float(t);
    target_->setPosition(from_ + (to_ - from_) * f);
}

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}
void MoveBy::update(double t) { target_->setPosition(from_ + delta_ * float(t)); }

// From 350 to 10 the difference is -340, which becomes +20: the node turns on to 370 rather than
// back through 340 degrees.
void RotateTo::shortWay(float start, float to, float& foldedStart, float& delta) {
    foldedStart = std::fmod(start, 360.0f);
    delta = to - foldedStart;
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    shortWay(target->getRotation(), to_, from_, delta_);
}
void RotateTo::update(double t) { target_->setRotation(from_ + delta_ * float(t)); }

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getRotation();
}
void RotateBy::update(double t) { target_->setRotation(from_ + angle_ * float(t)); }

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(double t) {
    const float f = float(t);
    target_->setScale(fromX_ + (toX_ - fromX_) * f, fromY_ + (toY_ - fromY_) * f);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getOpacity();
}
void FadeTo::update(double t) {
    const double v = double(from_) + (double(to_) - double(from_)) * t;
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
}

// --- CallFunc ---

void CallFunc::start(Node* target) {
    Action::start(target);
    done_ = false;
}

double CallFunc::step(double dt) {
    if (!done_) {
        // Set before the call, so a step made from inside the call-back cannot run it again.
        done_ = true;
        if (fn_) fn_();
    }
    return dt;
}

// --- Sequence ---

Sequence::Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
    std::erase_if(steps_, [](const ActionPtr& a) { return !a; });
}

void Sequence::start(Node* target) {
    Action::start(target);
    index_ = 0;
    if (!steps_.empty()) steps_[0]->start(target);
}

double Sequence::step(double dt) {
    double left = dt;
    while (index_ < steps_.size()) {
        Action* current = steps_[index_].get();
        // Even with nothing left the next step gets a step of 0, so a call-back after a move fires
        // in the frame the move ends.
        left = current->step(left);
        // A call-back may have stopped us (its node removed, or all its actions stopped).
        if (stopped_) return 0.0;
        if (!current->isDone()) return 0.0;
        ++index_;
        if (index_ < steps_.size()) steps_[index_]->start(target_);
    }
    return left;
}

double Sequence::duration() const {
    double total = 0.0;
    for (const auto& s : steps_) {
        const double d = s->duration();
        // One step with a negative duration makes the whole sum -1, not a shortened total.
        if (d < 0.0) return -1.0;
        total += d;
    }
    return total;
}

void Sequence::stop() {
    Action::stop();
    // Nested steps need their own flag, or an inner sequence would go on to its next step after a
    // call-back stopped the outer one.
    for (auto& s : steps_) s->stop();
}

// --- RepeatForever ---

void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

double RepeatForever::step(double dt) {
    double left = dt;
    // An inner action that takes no time runs once a frame rather than spinning for ever.
    const bool instant = inner_->duration() <= 0.0;
    while (true) {
        left = inner_->step(left);
        // Checked before the restart below, because start clears the inner action's stopped flag.
        if (stopped_) return 0.0;
        if (!inner_->isDone()) return 0.0;
        inner_->start(target_);
        if (instant) return 0.0;
        if (left <= 0.0) {
            // Time is continuous: the next round's leading call-backs belong to this frame.
            inner_->step(0.0);
            return 0.0;
        }
    }
}

void RepeatForever::stop() {
    Action::stop();
    inner_->stop();
}

// --- Repeat ---

void Repeat::start(Node* target) {
    Action::start(target);
    count_ = 0;
    if (times_ > 0) inner_->start(target);
}

double Repeat::step(double dt) {
    double left = dt;
    // Unlike in RepeatForever, instant rounds all run in one frame, since times_ bounds the loop.
    const bool instant = inner_->duration() <= 0.0;
    while (count_ < times_) {
        left = inner_->step(left);
        if (stopped_) return 0.0;
        if (!inner_->isDone()) return 0.0;
        ++count_;
        if (count_ >= times_) return left;
        inner_->start(target_);
        if (!instant && left <= 0.0) {
            inner_->step(0.0);
            return 0.0;
        }
    }
    return left;
}

void Repeat::stop() {
    Action::stop();
    inner_->stop();
}

}  // namespace gb
