#pragma once
// The frame's hot path through the common actions: each kind steps, updates and answers isDone
// through a switch on its kind instead of a virtual call, with the leaf updates inlined. The
// virtual members of these classes run the very same bodies, so both paths do the same thing;
// any other action (kind Other) takes its virtual path.
#include <cmath>

#include "engine/core/ActionComposite.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Node.h"

namespace sky {

struct ActionDispatch {
    static float lerp(float a, float b, float t) { return a + (b - a) * t; }
    /// std::clamp(t, 0, 1) by value, NaN through as there: kept in a register, where the
    /// reference std::clamp returns went through the stack on the frame's longest chain.
    static float clamp01(float t) { return t < 0.f ? 0.f : (1.f < t ? 1.f : t); }

    // --- leaf updates ---

    [[gnu::always_inline]] static void moveUpdate(MoveBy& a, float t) {
        if (!a._target) return;
        a.beginOnce();
        a._target->setPosition(a._start + a._delta * t);
    }

    [[gnu::always_inline]] static void scaleUpdate(ScaleTo& a, float t) {
        if (!a._target) return;
        a.beginOnce();
        a._target->setScale(lerp(a._startX, a._endX, t), lerp(a._startY, a._endY, t));
    }

    /// RotateTo turns through `_diff`, RotateBy through `_delta`: the same update.
    template <class Rotate>
    [[gnu::always_inline]] static void rotateUpdate(Rotate& a, const Vec3& span, float t) {
        if (!a._target) return;
        a.beginOnce();
        if (a._is3D) {
            a._target->setRotation3D(a._start + span * t);
        } else {
            a._target->setRotation(a._start.z + span.z * t);
        }
    }

    /// std::lround, bit for bit: a value from 0 up to 2^23 (an opacity always) rounds inline, as
    /// its whole part plus one when the rest, exact there, is a half or more; any other goes
    /// to std::lround.
    static long roundHalfAway(float v) {
        if (v >= 0.f && v < 8388608.f) [[likely]] {
            const long whole = static_cast<long>(v);
            return v - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
        }
        return std::lround(v);
    }

    [[gnu::always_inline]] static void fadeUpdate(FadeTo& a, float t) {
        if (!a._target) return;
        a.beginOnce();
        a._target->setOpacity(static_cast<uint8_t>(roundHalfAway(lerp(a._from, a._to, clamp01(t)))));
    }

    // --- by kind ---
    // Inlined one into another as a tree, never into themselves: an action nested in its own
    // kind (a sequence in a sequence) takes a direct or virtual call at that level instead.

    /// Update of an action inside a composite: a move, scale, fade or turn (the leaves a frame
    /// steps most) inline and a delay as nothing, by tests rather than a jump table; the other
    /// kinds by a direct call, anything else virtual.
    [[gnu::always_inline]] static void updateLeaf(FiniteTimeAction* a, float t) {
        const ActionKind kind = a->getKind();
        if (kind == ActionKind::Move) [[likely]] {
            moveUpdate(static_cast<MoveBy&>(*a), t);
        } else if (kind == ActionKind::Scale) {
            scaleUpdate(static_cast<ScaleTo&>(*a), t);
        } else if (kind == ActionKind::Fade) {
            fadeUpdate(static_cast<FadeTo&>(*a), t);
        } else if (kind == ActionKind::Other) {
            a->update(t);
        } else if (kind == ActionKind::RotateBy) {
            rotateUpdate(static_cast<RotateBy&>(*a), static_cast<RotateBy&>(*a)._delta, t);
        } else if (kind != ActionKind::Delay) {
            updateOtherLeaf(a, t);
        }
    }

    [[gnu::noinline]] static void updateOtherLeaf(FiniteTimeAction* a, float t) {
        switch (a->getKind()) {
            case ActionKind::RotateTo:
                rotateUpdate(static_cast<RotateTo&>(*a), static_cast<RotateTo&>(*a)._diff, t);
                return;
            case ActionKind::RotateBy:
                rotateUpdate(static_cast<RotateBy&>(*a), static_cast<RotateBy&>(*a)._delta, t);
                return;
            case ActionKind::Ease:
                easeUpdate(static_cast<ActionEase&>(*a), t);
                return;
            case ActionKind::Spawn:
                spawnUpdate(static_cast<Spawn&>(*a), t);
                return;
            default:
                a->update(t);
                return;
        }
    }

    /// Sequence::update.
    [[gnu::always_inline]] static void sequenceUpdate(Sequence& s, float t) {
        float now = t * s._duration;
        while (s._target) {
            FiniteTimeAction* a = s._running;
            if (!a && !(a = startNextStep(s))) return;
            float start = s._runningStart;
            float dur = a->getDuration();
            bool finished = t >= 1.f || now >= start + dur;
            if (!finished) [[likely]] {
                // A delay takes no progress: none is worked out for it.
                if (a->getKind() != ActionKind::Delay)
                    updateLeaf(a, dur > 0.f ? clamp01((now - start) / dur) : 1.f);
                return;
            }
            if (!finishRunningStep(s, a)) return;
        }
    }

    /// ActionEase::update.
    [[gnu::always_inline]] static void easeUpdate(ActionEase& e, float t) {
        updateLeaf(e._inner.get(), e.ease(t));
    }

    /// Update of an action inside a spawn: a sequence or an ease inline, the rest as a leaf.
    [[gnu::always_inline]] static void updateMember(FiniteTimeAction* a, float t) {
        switch (a->getKind()) {
            case ActionKind::Sequence:
                sequenceUpdate(static_cast<Sequence&>(*a), t);
                return;
            case ActionKind::Ease:
                easeUpdate(static_cast<ActionEase&>(*a), t);
                return;
            default:
                updateLeaf(a, t);
                return;
        }
    }

    /// Spawn::update.
    static void spawnUpdate(Spawn& s, float t) {
        float now = t * s._duration;
        const size_t n = s.memberCount();
        Spawn::Member* members = s.members();
        for (size_t i = 0; i < n && s._target; ++i) {
            Spawn::Member& p = members[i];
            if (p.finished) continue;
            FiniteTimeAction* a = p.action.get();
            float dur = a->getDuration();
            bool done = t >= 1.f || now >= dur;
            updateMember(a, done || dur <= 0.f ? 1.f : clamp01(now / dur));
            if (done && s._target && !p.finished) {
                p.finished = true;
                a->stop();
            }
        }
    }

    // A sequence's step starting or ending: once per step, not per frame, so out of the frame's
    // inlined path.
    [[gnu::noinline]] static FiniteTimeAction* startNextStep(Sequence& s) {
        if (s._current >= s.stepCount()) return nullptr;
        const Sequence::Step& next = s.stepAt(s._current);
        FiniteTimeAction* a = next.action.get();
        s._runningStart = next.start;
        a->startWithTarget(s._target);
        s._running = a;
        return a;
    }
    /// False when the step stopped its sequence.
    [[gnu::noinline]] static bool finishRunningStep(Sequence& s, FiniteTimeAction* a) {
        updateLeaf(a, 1.f);
        // The child may have stopped this sequence (and with it the child).
        if (!s._target) return false;
        a->stop();
        s._running = nullptr;
        ++s._current;
        return true;
    }

    /// ActionInterval::step, with the update by kind.
    [[gnu::always_inline]] static void intervalStep(ActionInterval& a, float dt) {
        a._elapsed += dt;
        float t = 1.f;
        // The interval's own end test, not an override's: an action that ends early by its own
        // count (Repeat) has nothing left to apply, whatever t is.
        const float duration = a.getDuration();
        if (duration > 0.f && !a.ActionInterval::isDone())
            t = clamp01(static_cast<float>(a._elapsed / duration));
        if (a.getKind() == ActionKind::Sequence) {
            sequenceUpdate(static_cast<Sequence&>(a), t);
        } else if (a.getKind() == ActionKind::Spawn) {
            spawnUpdate(static_cast<Spawn&>(a), t);
        } else {
            updateLeaf(&a, t);
        }
    }

    /// Step of an action inside a repeat: a repeat in a repeat takes a direct call.
    [[gnu::always_inline]] static void innerStep(ActionInterval* a, float dt) {
        switch (a->getKind()) {
            case ActionKind::Other:
                a->step(dt);
                return;
            case ActionKind::RepeatForever:
                static_cast<RepeatForever*>(a)->RepeatForever::step(dt);
                return;
            default:
                intervalStep(*a, dt);
                return;
        }
    }

    [[gnu::always_inline]] static bool isDone(const Action* a) {
        switch (a->getKind()) {
            case ActionKind::Other:
                return a->isDone();
            case ActionKind::RepeatForever:
                return false;
            default:
                return static_cast<const ActionInterval*>(a)->ActionInterval::isDone();
        }
    }

    /// RepeatForever::step.
    [[gnu::always_inline]] static void repeatForeverStep(RepeatForever& r, float dt) {
        Node* target = r._target;
        if (!target) return;
        ActionInterval* inner = r._inner.get();
        innerStep(inner, dt);
        if (r._target && isDone(inner)) [[unlikely]]
            restartRuns(r, inner, target);
    }

    /// Whole runs that fit in the left-over time complete too; a zero-length inner action
    /// restarts once per frame so it cannot spin.
    [[gnu::noinline]] static void restartRuns(RepeatForever& r, ActionInterval* inner, Node* target) {
        for (int guard = 0; r._target && isDone(inner) && guard < 1000; ++guard) {
            float over = inner->getElapsed() - inner->getDuration();
            inner->stop();
            inner->startWithTarget(target);
            if (!(over > 0.f) || inner->getDuration() <= 0.f) break;
            innerStep(inner, over);
        }
    }

    // --- a running repeat forever ---

    /// Changes whenever a repeat forever starts, stops or is given its action: while it holds,
    /// one known to run still runs and still drives the same action. Hidden: read every frame, it
    /// is loaded directly rather than through the library's address table.
    [[gnu::visibility("hidden")]] static uint32_t repeatEpoch;

    /// What `a` repeats when it is exactly a repeat forever running on `target`, else null.
    static ActionInterval* runningInner(const Action* a, const Node* target) {
        if (a->getKind() != ActionKind::RepeatForever) return nullptr;
        const auto& r = static_cast<const RepeatForever&>(*a);
        return r._target && r._target == target ? r._inner.get() : nullptr;
    }

    /// repeatForeverStep for a repeat known to run on `target` and to repeat `inner`: it reads
    /// the repeat itself only when `inner` ends or a repeat started or stopped meanwhile.
    [[gnu::always_inline]] static void runningRepeatStep(RepeatForever& r, ActionInterval* inner,
                                                         Node* target, float dt) {
        const uint32_t epoch = repeatEpoch;
        innerStep(inner, dt);
        if ((epoch == repeatEpoch || r._target) && isDone(inner)) [[unlikely]]
            restartRuns(r, inner, target);
    }

    /// A step from the action manager: the whole chain of the common kinds inline.
    [[gnu::always_inline]] static void step(Action* a, float dt) {
        switch (a->getKind()) {
            case ActionKind::Other:
                a->step(dt);
                return;
            case ActionKind::RepeatForever:
                repeatForeverStep(static_cast<RepeatForever&>(*a), dt);
                return;
            default:
                intervalStep(static_cast<ActionInterval&>(*a), dt);
                return;
        }
    }

    // --- cache hints ---

    /// The action the next step drives.
    static const Action* driven(const RepeatForever& r) { return r._inner.get(); }
    static const Action* driven(const Sequence& s) {
        if (s._running) return s._running;
        return s._current < s.stepCount() ? s.stepAt(s._current).action.get() : nullptr;
    }
    /// The same when `a` is exactly a repeat or a sequence (else null).
    static const Action* driven(const Action* a) {
        switch (a->getKind()) {
            case ActionKind::RepeatForever:
                return driven(static_cast<const RepeatForever&>(*a));
            case ActionKind::Sequence:
                return driven(static_cast<const Sequence&>(*a));
            default:
                return nullptr;
        }
    }

    /// The first line of what the next step of `a` drives: a hint, once `a` is in the cache.
    static void prefetchInner(const Action* a) {
        if (a->getKind() == ActionKind::Other) {
            a->prefetchInner();
        } else if (const Action* inner = driven(a)) {
            __builtin_prefetch(inner);
        }
    }
};

}  // namespace sky
