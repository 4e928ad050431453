#pragma once
// The game program's console: commands typed at a prompt or read from a script, one per line.
// A bad command is reported and the game goes on.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

class GameObject;

class Console {
  public:
    explicit Console(std::ostream& out) : out_(out) {}

    // Runs one command line; false once "quit" was given.
    bool Execute(const std::string& line);
    // Runs every line of a stream; stops at "quit" or the end. With a prompt when interactive.
    void Run(std::istream& in, bool interactive);

    int errors() const { return errors_; }
    int failedChecks() const { return failedChecks_; }  // the program's exit status counts them

  private:
    using Args = std::vector<std::string>;
    void Help();
    void Objects(const Args& a);
    void Inspect(const Args& a);
    void Set(const Args& a);
    void Step(const Args& a);
    void RunTime(const Args& a);
    void Scene(const Args& a);
    void Prefs(const Args& a);
    void Time(const Args& a);
    void Platform(const Args& a);
    void Clock(const Args& a);
    // Input: each command queues its events and runs the frames that deliver them.
    void Press(const Args& a);
    void Hold(const Args& a, bool down);
    void Touch(const Args& a);
    void Drag(const Args& a);
    void Untouch(const Args& a);
    void Move(const Args& a);
    void Look(const Args& a);
    void Fire(const Args& a);
    void Turn(const Args& a);
    void Aim(const Args& a);
    void Reload(const Args& a);
    void Grenade(const Args& a);
    void ShowInput(const Args& a);
    // The screen: what the canvases show, and taps on buttons or points.
    void Screen(const Args& a);
    void Tap(const Args& a);
    // Checks: each prints what it checked and what it found; a failed one counts.
    void                Check(const Args& a);
    std::optional<bool> Evaluate(const Args& a, std::string& said);
    // Blocks: "repeat <n> [until <check>]" gathers lines up to its "end", then runs them up to n
    // times, stopping before a pass once the check holds.
    struct Block {
        std::string              header;
        std::vector<std::string> lines;
        int                      depth = 0;  // open repeats, nested ones included
    };
    static constexpr int kMaxPasses = 100000;
    bool                 Collect(const std::string& line);
    bool                 RunBlock(const Block& block);
    void                 Ran(const std::string& what);  // "<what> (frame N)"
    // Drags over the look area (or moves the mouse without one) and runs the frames it takes;
    // says what it did.
    std::string DragLook(float dx, float dy);
    // Holds the on-screen control of that name down for `seconds` (at least a frame) and lets go;
    // false, with nothing done, when no such control is on the screen.
    bool HoldControl(const std::string& name, float seconds);
    // Drags the look until the view points at the object (as turn does) and says what is left.
    void        TurnToward(const Ref<GameObject>& target, const std::string& label);
    std::string ScreenText();  // what `screen` prints
    void        Error(const std::string& what);

    std::ostream& out_;
    int           errors_       = 0;
    int           failedChecks_ = 0;
    Block         block_;                // the block being gathered
    Vector2       lookPerDegree_{0, 0};  // pixels of look drag per degree of view, as last measured
};
