// The animation machinery behind View::animate, the begin/commit block form and
// Transaction. Model values change at once; what is recorded here is only what a
// renderer needs to show in-between frames, and the completions are timers on the
// main run loop, so a test on the manual clock sees them at exact times.
#include "platform/ui/Animation.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/ui/AnimationArea.h"
#include "platform/ui/Display.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace platform::ui {

namespace {

// One open animation block: the timing both forms share, the views whose from-values it took, and,
// for begin/commit only, its name, stop callback and transitions. Its id ties a view's animation_
// to the block that last captured it.
struct AnimationContext {
    uint64_t id = 0;
    bool blockForm = false; // begin/commit
    std::string name;
    // Used as-is by begin/commit blocks unless setAnimationDuration changes it; animate always
    // overwrites it.
    double duration = 0.2;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    bool repeat = false;
    bool autoreverse = false;
    std::function<void(const std::string&, bool)> didStop;
    std::vector<std::weak_ptr<View>> views;
    std::vector<std::pair<std::weak_ptr<View>, TransitionOptions>> transitions;
};

// Open animation blocks, innermost last (pointers stay valid while blocks nest).
std::vector<std::unique_ptr<AnimationContext>> openBlocks;
uint64_t nextBlockId = 1; // not watched: a counter that only names blocks
bool animationsEnabled = true;
// One entry per open Transaction level, true where that level disabled actions.
std::vector<bool> transactions;
std::vector<std::weak_ptr<View>> animatingViews; // not watched: the test's own views, ended by the run loop's timers
// Whether animations are on, and the blocks and transactions a test left open (main thread
// only, as the checks between tests are). The views still animating are the test's own, and
// their animations end on the run loop's timers, which each test's fixture resets.
[[maybe_unused]] const bool kAnimationsWatched = WatchedStates::watch("the animations", [] {
    return std::string(animationsEnabled ? "enabled" : "disabled") + ", " + std::to_string(openBlocks.size()) +
           " blocks open, " + std::to_string(transactions.size()) + " transactions";
});

// t = 0 gives a and t = 1 gives b; lerp(10, 20, 0.25) is 12.5.
double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

Point lerp(Point a, Point b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

Rect lerp(const Rect& a, const Rect& b, double t) {
    return {lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
            lerp(a.height(), b.height(), t)};
}

AffineTransform lerp(const AffineTransform& a, const AffineTransform& b, double t) {
    return {lerp(a.a, b.a, t), lerp(a.b, b.b, t),   lerp(a.c, b.c, t),
            lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
}

// An autoreversing run plays forward and then back, so it takes twice the duration.
double totalDuration(double duration, bool autoreverse) {
    return duration * (autoreverse ? 2 : 1);
}

// Runs `task` when the clock has moved `seconds` on, never inline.
void whenClockReaches(double seconds, std::function<void()> task) {
    platform::performAfterDelay(std::max(0.0, seconds), std::move(task));
}

} // namespace

// ---- the state a renderer reads

double LayerAnimation::endTime() const {
    // A count of 1e9 or more is treated as endless. Otherwise, with start 1, duration 0.5,
    // repeatCount 3 and autoreverses, the end is 1 + 0.5 × 3 × 2 = 4; a count below 1 still plays
    // once.
    if (repeatCount >= 1e9) return std::numeric_limits<double>::infinity();
    return startTime + duration * std::max(repeatCount, 1.0) * (autoreverses ? 2 : 1);
}

double ViewAnimationState::progressAt(double time) const {
    // A zero or negative duration shows the end values at once.
    if (duration <= 0) return 1;
    double t = (time - startTime) / duration;
    if (t <= 0) return 0;
    if (isOver(time)) return 1;
    // t counts durations since the start. With autoreverse one cycle is two durations and a phase
    // over 1 folds back, so t = 1.25 gives phase 0.75; repeating runs wrap through fmod.
    double phase = autoreverses ? std::fmod(t, 2.0) : std::fmod(t, 1.0);
    if (autoreverses && phase > 1) phase = 2 - phase;
    switch (curve) {
    case AnimationCurve::Linear:
        return phase;
    case AnimationCurve::EaseIn:
        return phase * phase;
    case AnimationCurve::EaseOut:
        return 1 - (1 - phase) * (1 - phase);
    case AnimationCurve::EaseInOut:
        // Smoothstep: phase 0.25 gives 0.0625 × 2.5 = 0.15625, and phase 0.5 gives 0.5.
        return phase * phase * (3 - 2 * phase);
    }
    return phase;
}

bool ViewAnimationState::isOver(double time) const {
    // A repeating state is never over, so its view keeps animating until a change outside any
    // block resets it.
    return !repeats && time >= startTime + totalDuration(duration, autoreverses);
}

// ---- recording

// Reaches into View's animation fields for the functions below.
struct AnimationRecorder {
    static AnimationContext* current() {
        // Null when no block is open, animations are off, or any open transaction disables
        // actions; note then makes the change jump.
        if (openBlocks.empty() || !animationsEnabled || Transaction::disablesActions()) return nullptr;
        return openBlocks.back().get();
    }

    // Called by a setter before it changes an animatable value.
    static void note(View& view) {
        AnimationContext* block = current();
        if (!block) {
            // A change outside any block ends the animation in progress: it jumps.
            view.animation_.reset();
            return;
        }
        // Only the first change in a block captures from-values, so later setters in the same
        // block animate from the view as it was shown before the block began.
        if (view.animationBlock_ == block->id && view.animation_) return; // from-values already taken
        ViewAnimationState state;
        // Presentation values, not model values: a view caught mid-animation continues from where
        // it appears on screen.
        state.fromCenter = view.presentationCenter();
        state.fromBounds = view.presentationBounds();
        state.fromAlpha = view.presentationAlpha();
        state.fromTransform = view.presentationTransform();
        view.animation_ = state;
        view.animationBlock_ = block->id;
        std::weak_ptr<View> weak = view.weak_from_this();
        // Only views owned by a shared_ptr are listed, and finish settles only listed views.
        if (!weak.expired()) block->views.push_back(std::move(weak));
    }

    static void finish(const AnimationContext& block) {
        // Every view in the block shares one start time, the clock now plus the delay.
        double start = platform::Clock::time() + block.delay;
        auto settle = [&](View& view, ViewAnimationState& state) {
            // The to-values are the model values once the changes have run.
            state.toCenter = view.center_;
            state.toBounds = view.bounds_;
            state.toAlpha = view.alpha_;
            state.toTransform = view.transform_;
            state.startTime = start;
            state.duration = block.duration;
            state.curve = block.curve;
            state.repeats = block.repeat;
            state.autoreverses = block.autoreverse;
        };
        for (const auto& weak : block.views) {
            ViewPtr view = weak.lock();
            // Skips views that are gone and views whose state a later-noting block now owns; with
            // nested blocks, the block that noted a view last sets its timing.
            if (!view || view->animationBlock_ != block.id || !view->animation_) continue;
            settle(*view, *view->animation_);
            // A zero-duration block leaves the new values in place with no in-between frames.
            if (block.duration <= 0) {
                view->animation_.reset();
                continue;
            }
            view->trackAnimations();
        }
        for (const auto& [weak, transition] : block.transitions) {
            ViewPtr view = weak.lock();
            if (!view || block.duration <= 0) continue;
            // A transition view that had no change in this block gets from-values equal to its
            // model values, so only the transition is shown.
            if (view->animationBlock_ != block.id || !view->animation_) {
                ViewAnimationState state;
                state.fromCenter = view->center_;
                state.fromBounds = view->bounds_;
                state.fromAlpha = view->alpha_;
                state.fromTransform = view->transform_;
                view->animation_ = state;
                view->animationBlock_ = block.id;
            }
            settle(*view, *view->animation_);
            view->animation_->transition = transition;
            view->trackAnimations();
        }
        // Marks the display for repaint so the new in-between state is drawn.
        Display::markDirty();
    }
};

void View::noteAnimatable() {
    AnimationRecorder::note(*this);
}

void View::trackAnimations() {
    std::weak_ptr<View> weak = weak_from_this();
    if (weak.expired()) return;
    // Only a window's renderer asks whether animations are in flight; without one (a
    // headless run) the list would keep every view ever animated, and each entry keeps
    // its gone view's memory (the weak reference holds the block the view lived in).
    forgetFinishedAnimations();
    // Two weak references name the same view when neither is owner_before the other, which keeps
    // the list free of duplicates.
    for (const auto& known : animatingViews)
        if (!known.owner_before(weak) && !weak.owner_before(known)) return;
    animatingViews.push_back(std::move(weak));
}

// ---- the animation calls

void View::animate(double duration, double delay, AnimationOptions options, std::function<void()> changes,
                   std::function<void(bool)> completion) {
    auto block = std::make_unique<AnimationContext>();
    block->id = nextBlockId++;
    // Negative duration and delay are clamped to zero.
    block->duration = std::max(0.0, duration);
    block->delay = std::max(0.0, delay);
    block->curve = options.curve;
    block->repeat = options.repeat;
    block->autoreverse = options.autoreverse;
    openBlocks.push_back(std::move(block));
    if (changes) changes();
    // The block is popped before finish, so it is no longer current once its settings are applied.
    std::unique_ptr<AnimationContext> done = std::move(openBlocks.back());
    openBlocks.pop_back();
    AnimationRecorder::finish(*done);
    // A repeating animation never finishes by itself, so its completion never runs.
    if (completion && !done->repeat) {
        // With delay 0.1, duration 0.3 and autoreverse, the completion fires 0.1 + 0.6 = 0.7 s
        // later, always with true.
        whenClockReaches(done->delay + totalDuration(done->duration, done->autoreverse),
                         [completion = std::move(completion)] { completion(true); });
    }
}

void View::animate(double duration, std::function<void()> changes, std::function<void(bool)> completion) {
    animate(duration, 0, AnimationOptions{}, std::move(changes), std::move(completion));
}

// Starts with duration 0.2 and EaseInOut and stays open until commitAnimations; animate calls made
// inside it push their own blocks above it.
void View::beginAnimations(const std::string& name) {
    auto block = std::make_unique<AnimationContext>();
    block->id = nextBlockId++;
    block->blockForm = true;
    block->name = name;
    openBlocks.push_back(std::move(block));
}

namespace {
// The innermost begin/commit block, for its setters.
AnimationContext* openBlockForm() {
    // Skips animate blocks, so a setter called inside animate's changes still configures the
    // enclosing begin/commit block.
    for (auto it = openBlocks.rbegin(); it != openBlocks.rend(); ++it)
        if ((*it)->blockForm) return it->get();
    return nullptr;
}
} // namespace

void View::setAnimationDuration(double duration) {
    if (auto* block = openBlockForm()) block->duration = std::max(0.0, duration);
}

void View::setAnimationDelay(double delay) {
    if (auto* block = openBlockForm()) block->delay = std::max(0.0, delay);
}

void View::setAnimationCurve(AnimationCurve curve) {
    if (auto* block = openBlockForm()) block->curve = curve;
}

void View::setAnimationRepeatCount(double count) {
    // Any count above 1 means endless repetition; a count of 1 or less plays once, and no finite
    // count is kept.
    if (auto* block = openBlockForm()) block->repeat = count > 1;
}

void View::setAnimationTransition(TransitionOptions transition, View* view) {
    auto* block = openBlockForm();
    if (!block || !view) return;
    std::weak_ptr<View> weak = view->weak_from_this();
    if (!weak.expired()) block->transitions.emplace_back(std::move(weak), transition);
}

void View::setAnimationDidStop(std::function<void(const std::string&, bool)> didStop) {
    if (auto* block = openBlockForm()) block->didStop = std::move(didStop);
}

void View::commitAnimations() {
    // Commits the innermost begin/commit block even if animate blocks sit above it.
    auto found = std::find_if(openBlocks.rbegin(), openBlocks.rend(), [](const auto& b) { return b->blockForm; });
    if (found == openBlocks.rend()) {
        platform::log("View: commitAnimations without beginAnimations");
        return;
    }
    std::unique_ptr<AnimationContext> done = std::move(*found);
    // std::next(found).base() is the forward iterator to the same element found points at.
    openBlocks.erase(std::next(found).base());
    AnimationRecorder::finish(*done);
    if (done->didStop && !done->repeat) {
        // Fires at delay + duration with true; a repeating block never calls it.
        whenClockReaches(done->delay + done->duration,
                         [didStop = std::move(done->didStop), name = done->name] { didStop(name, true); });
    }
}

void View::transition(const ViewPtr& view, double duration, TransitionOptions options, std::function<void()> changes,
                      std::function<void(bool)> completion) {
    // Built on the begin/commit form: the options go onto the block before changes run, the
    // completion is attached after, and a null view adds no transition.
    beginAnimations("transition");
    setAnimationDuration(duration);
    setAnimationTransition(options, view.get());
    if (changes) changes();
    if (completion)
        setAnimationDidStop(
            [completion = std::move(completion)](const std::string&, bool finished) { completion(finished); });
    commitAnimations();
}

void View::setAnimationsEnabled(bool enabled) {
    animationsEnabled = enabled;
}

bool View::areAnimationsEnabled() {
    return animationsEnabled;
}

void View::forgetFinishedAnimations() {
    double now = platform::Clock::time();
    // Drops views that are gone, and views whose own state is over while their layer has nothing
    // in flight.
    std::erase_if(animatingViews, [now](const std::weak_ptr<View>& weak) {
        ViewPtr view = weak.lock();
        if (!view) return true;
        bool viewAnimating = view->animation_ && !view->animation_->isOver(now);
        return !viewAnimating && !view->layer().hasAnimationsInFlight();
    });
}

bool View::animationsInFlight() {
    forgetFinishedAnimations();
    return !animatingViews.empty();
}

// ---- what a renderer shows

bool animatingScreenArea(Rect& area) {
    // area is cleared first. The result is false when any tracked view has a layer animation, a
    // transition or a non-identity transform. Views with no state, superview or window add
    // nothing. Otherwise each view adds the union of its start and end frames, converted from its
    // parent's coordinates and grown by 8 on every side. For a 100×40 view whose centre moves from
    // (50,20) to (150,20), that gives x 0–200, then −8–208.
    area = {};
    for (const auto& weak : animatingViews) {
        ViewPtr view = weak.lock();
        if (!view) continue;
        if (view->layer().hasAnimationsInFlight()) return false;
        const ViewAnimationState* state = view->animationState();
        if (!state) continue;
        if (state->transition != TransitionOptions::None || !state->fromTransform.isIdentity() ||
            !state->toTransform.isIdentity())
            return false;
        const View* parent = view->superview();
        if (!parent || !view->window()) continue;
        auto rectAt = [](Point center, const Rect& bounds) {
            return Rect{center.x - bounds.width() / 2, center.y - bounds.height() / 2, bounds.width(), bounds.height()};
        };
        const Rect path =
            rectAt(state->fromCenter, state->fromBounds).unionWith(rectAt(state->toCenter, state->toBounds));
        const Rect onScreen = parent->convertRect(path, nullptr).insetBy(-8, -8);
        area = area.isEmpty() ? onScreen : area.unionWith(onScreen);
    }
    return true;
}

const ViewAnimationState* View::animationState() const {
    // An ended state counts as none, so the presentation getters fall back to model values.
    if (!animation_ || animation_->isOver(platform::Clock::time())) return nullptr;
    return &*animation_;
}

Point View::presentationCenter() const {
    const ViewAnimationState* s = animationState();
    // Evaluated at the clock's current time on every call; nothing is cached.
    return s ? lerp(s->fromCenter, s->toCenter, s->progressAt(platform::Clock::time())) : center_;
}

Rect View::presentationBounds() const {
    const ViewAnimationState* s = animationState();
    return s ? lerp(s->fromBounds, s->toBounds, s->progressAt(platform::Clock::time())) : bounds_;
}

double View::presentationAlpha() const {
    const ViewAnimationState* s = animationState();
    return s ? lerp(s->fromAlpha, s->toAlpha, s->progressAt(platform::Clock::time())) : alpha_;
}

AffineTransform View::presentationTransform() const {
    const ViewAnimationState* s = animationState();
    return s ? lerp(s->fromTransform, s->toTransform, s->progressAt(platform::Clock::time())) : transform_;
}

Rect View::presentationFrame() const {
    Rect b = presentationBounds();
    // Bounds are centred on the origin, transformed, then moved to the centre: bounds 100×40 with
    // an identity transform and centre (60,30) give (10,10,100,40).
    Rect local(-b.width() / 2, -b.height() / 2, b.width(), b.height());
    Point c = presentationCenter();
    return presentationTransform().apply(local).offsetBy(c.x, c.y);
}

// ---- Transaction

void Transaction::begin() {
    // A new level starts with actions enabled.
    transactions.push_back(false);
}

void Transaction::setDisableActions(bool disable) {
    if (transactions.empty()) {
        platform::log("Transaction: setDisableActions outside begin/commit");
        return;
    }
    transactions.back() = disable;
}

void Transaction::commit() {
    // A commit with no open level is ignored.
    if (!transactions.empty()) transactions.pop_back();
}

bool Transaction::disablesActions() {
    // A disable at any open level, not only the innermost, turns actions off.
    return std::find(transactions.begin(), transactions.end(), true) != transactions.end();
}

} // namespace platform::ui
