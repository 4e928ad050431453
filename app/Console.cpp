/*
 * Turns lines of text into engine calls that inspect and change objects, settings and clocks,
 * inject input, read the screen and test what is found. Run reads the lines and gives them to
 * Execute, which either stores a line in the open repeat block or splits it into words and picks a
 * handler. Handlers refuse bad words through Error before they touch the engine; those that
 * deliver input queue it on InputInjector and then run the frames in which the game sees it. A
 * repeat block gathers in block_ until its outermost end, then RunBlock sends its lines back
 * through Execute. The counts of errors and failed checks, and the look scale learned by turning,
 * last from one command to the next.
 */
#include "Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>

#include "Numbers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/AxisJoystick.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/io/Application.h"
#include "engine/math/Math.h"
#include "engine/net/Net.h"
#include "engine/physics/Collider.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/InAppReview.h"
#include "engine/platform/MobileAds.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

// Splits on spaces; "double quotes" keep spaces inside one word.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::string              word;
    // The flag any tells an empty quoted word from no word at all: a line holding a, two spaces, a
    // pair of quotes and b gives three words, the middle one empty. Without it an empty string
    // could not be passed as a value.
    bool                     quoted = false, any = false;
    for (char c : line) {
        // A quote only switches the mode and is dropped, so it may stand inside a word: x"y z"w
        // becomes the single word xy zw. There is no escape for a quote character.
        if (c == '"') {
            quoted = !quoted;
            any    = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no space after it, so it is added here. A quote left open runs to the end
    // of the line and its word still counts.
    if (any) words.push_back(word);
    return words;
}

constexpr int kLookFinger = 9;  // the finger `look` drags with

// An active object by name or path, or an inactive one by its full path from a root.
Ref<GameObject> FindObject(const std::string& name) {
    if (Ref<GameObject> go = GameObject::Find(name)) return go;
    Ref<GameObject> found;
    engine::detail::ForEachObject(true, [&](GameObject& g) {
        if (g.name == name) found = Ref<GameObject>(&g);
        // Turns false once a match is held, so the first object found is the one kept.
        return !found;
    });
    return found;
}

}  // namespace

// Returns nothing, so a handler can refuse its words and leave in one statement. The count goes up
// even where the caller carries on.
void Console::Error(const std::string& what) {
    ++errors_;
    out_ << "error: " << what << "\n";
}

// Returns false when the session must end: on quit or exit, when the game has asked to quit, or
// when a line run by a closing block returned false. Failed commands return true, so a script goes
// on after an error.
bool Console::Execute(const std::string& raw) {
    std::string line = raw;
    // A comment needs the hash as the very first character; with a space before it the hash is
    // split off as a command and reported as unknown. This test comes before Collect, so comment
    // lines are not stored in blocks.
    if (auto hash = line.find('#'); hash == 0) return true;
    // While a block is open no line is executed, quit included: it is stored for the passes. This
    // has to come before the dispatch, or an inner repeat would replace the block being collected.
    if (block_.depth > 0) return Collect(line);
    const Args a = Split(line);
    if (a.empty()) return true;
    const std::string& cmd = a[0];
    // A standard exception from a handler is reported like any other error and ends that command
    // alone, not the session.
    try {
        if (cmd == "repeat") {
            // Opens a block of depth 1 with the header kept as raw text. RunBlock parses it when
            // the block closes, so a wrong count or until clause is reported at the end line, and
            // the lines between have been consumed by then.
            block_ = {raw, {}, 1};
            return true;
        }
        if (cmd == "help")
            Help();
        else if (cmd == "quit" || cmd == "exit")
            return false;
        else if (cmd == "objects" || cmd == "ls")
            Objects(a);
        else if (cmd == "inspect")
            Inspect(a);
        else if (cmd == "set")
            Set(a);
        else if (cmd == "step")
            Step(a);
        else if (cmd == "run" || cmd == "wait")
            RunTime(a);
        else if (cmd == "scene" || cmd == "load")
            Scene(a);
        else if (cmd == "prefs" || cmd == "pref")
            Prefs(a);
        else if (cmd == "platform")
            Platform(a);
        else if (cmd == "time")
            Time(a);
        else if (cmd == "clock")
            Clock(a);
        else if (cmd == "press")
            Press(a);
        else if (cmd == "hold" || cmd == "release")
            Hold(a, cmd == "hold");
        else if (cmd == "touch")
            Touch(a);
        else if (cmd == "drag")
            Drag(a);
        else if (cmd == "untouch")
            Untouch(a);
        else if (cmd == "move")
            Move(a);
        else if (cmd == "look")
            Look(a);
        else if (cmd == "fire")
            Fire(a);
        else if (cmd == "turn")
            Turn(a);
        else if (cmd == "aim")
            Aim(a);
        else if (cmd == "reload")
            Reload(a);
        else if (cmd == "grenade")
            Grenade(a);
        else if (cmd == "input")
            ShowInput(a);
        else if (cmd == "screen")
            Screen(a);
        else if (cmd == "tap")
            Tap(a);
        else if (cmd == "check")
            Check(a);
        else if (cmd == "end")
            Error("end without repeat");
        else if (cmd == "log") {
            if (a.size() == 2 && (a[1] == "on" || a[1] == "off"))
                Log::SetEnabled(a[1] == "on");
            else
                Error("log takes on or off");
        } else {
            Error("unknown command '" + cmd + "'; try help");
        }
    } catch (const std::exception& e) {
        Error(e.what());
    }
    // Flushed after every dispatched command, so a program reading the output through a pipe gets
    // the reply before it sends the next line.
    out_.flush();
    // A command may have run frames in which the game asked to quit, and that ends the session
    // just as the quit command does.
    return !Engine::QuitRequested();
}

void Console::Run(std::istream& in, bool interactive) {
    std::string line;
    for (;;) {
        if (interactive) out_ << "> " << std::flush;
        if (!std::getline(in, line)) break;
        // getline leaves the carriage return of a Windows line ending in place. It would stick to
        // the last word, and quit would no longer be recognised.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Execute(line)) break;
    }
    // Only the end of the input can leave a block open here, since quit inside a block is stored
    // rather than run. The block is dropped and counts as one error.
    if (block_.depth > 0) {
        Error("repeat without end: its lines did not run");
        block_ = {};
    }
}

// This text is written by hand: a command added to Execute, or a changed limit such as the 1000000
// frames, has to be changed here as well.
void Console::Help() {
    out_ << "commands:\n"
            "  objects [filter]              active objects with their components (ls)\n"
            "  inspect <object> [component]  the fields of an object's components\n"
            "  set <object> <component> <field> <value>\n"
            "  step [frames]                 run frames (1 by default; at most 1000000 for\n"
            "                                this and every command that runs frames)\n"
            "  run <seconds>                 run frames for that long (also: wait)\n"
            "  scene [name]                  show the scene and the scene list, or load one\n"
            "  prefs [get|set|delete] ...    show or change preferences:\n"
            "                                prefs set <key> int|float|string <value>\n"
            "  time [scale <s>]              the clock, or set the time scale (0 to 100)\n"
            "  platform [<key> <value>]      the calls to game services, remote configuration,\n"
            "                                ads and the review, the opened links and web\n"
            "                                requests, or set a platform\n"
            "                                outcome or setting:\n"
            "                                platform gameServices.signIn false\n"
            "  clock [set <time> | zone <name> | system]\n"
            "                                the wall clock (UTC and local), or set it:\n"
            "                                clock set 2025-03-07T09:05:02Z (UTC),\n"
            "                                clock set 2025-03-07 09:05:02 (local),\n"
            "                                clock zone Europe/Berlin\n"
            "  input                         this frame's keys, mouse, touches, axes, sticks\n"
            "  log on|off                    the engine log\n"
            "  quit\n"
            "input (each runs the frames that deliver it):\n"
            "  press <key>                   key down one frame, up the next (2 frames)\n"
            "  hold <key> / release <key>    key down / up (1 frame); keys by name: space,\n"
            "                                escape, backspace, return, a, 1, left shift, ...\n"
            "  touch <id> <x> <y>            finger id down (or moved) at pixels, origin\n"
            "                                bottom-left (1 frame)\n"
            "  drag <id> <x> <y> [frames]    a finger that is down moves there, one step per\n"
            "                                frame (10 frames by default)\n"
            "  untouch <id>                  finger id up (1 frame)\n"
            "  move <h> <v>                  holds the on-screen sticks at (h, v), -1..1, or\n"
            "                                without sticks sets the axes Horizontal, Vertical,\n"
            "                                Right, Forward; move 0 0 lets go (1 frame)\n"
            "  look <dx> <dy>                drags a finger by pixels over the look area tagged\n"
            "                                Panning (7 frames); without one moves the mouse:\n"
            "                                Mouse X/Y read 0.1 per pixel (1 frame)\n"
            "  fire [seconds]                holds return and left ctrl (Fire1), one frame by\n"
            "                                default, then lets go\n"
            "  turn <object name or path>    looks toward the middle of the object's collider,\n"
            "                                dragging as look does, until the view holds still\n"
            "  aim <tag>                     turns toward the nearest active object with the tag\n"
            "                                (the fallen under DeadBodies aside)\n"
            "  reload [seconds]              holds the reload button (key R without one)\n"
            "  grenade                       presses the grenade button (key G without one)\n"
            "screen:\n"
            "  screen                        the visible canvases (panels, texts, buttons,\n"
            "                                toggles, sliders, fields with their object\n"
            "                                paths) and the immediate-mode GUI of the frame\n"
            "  tap <button name or path>     down and up at the button's centre (2 frames);\n"
            "                                a gui button by its caption, or by its style\n"
            "                                when it has none (1 frame)\n"
            "  tap <x> <y>                   down and up at a point in pixels (2 frames)\n"
            "checks (each prints what it found; a failed one makes the exit status 1):\n"
            "  check scene is <name>\n"
            "  check prefs <key> <op> <value>\n"
            "  check field <object> <component> <field> <op> <value>\n"
            "  check count <tag> <op> <n>    active objects with the tag\n"
            "  check screen has|lacks <text> what screen prints\n"
            "  repeat <n> [until <check>]    runs the lines up to its end n times, stopping\n"
            "                                before a pass once the check (what follows\n"
            "                                check) holds; blocks nest\n"
            "  ops: is, not, >=, <=, >, < (numbers compare as numbers)\n";
}

void Console::Objects(const Args& a) {
    const std::string                     filter = a.size() > 1 ? a[1] : "";
    int                                   count  = 0;
    // A std::function, because the lambda calls itself for the children and needs a name to do so.
    std::function<void(GameObject&, int)> show   = [&](GameObject& g, int depth) {
        // An inactive object ends the walk of its branch, as nothing below it can be active in the
        // hierarchy.
        if (!g.activeInHierarchy()) return;
        // The filter is a case-sensitive part of the object's own name. It hides the line but not
        // the branch: children of a filtered-out object are still visited, and the indent keeps
        // showing their true depth.
        if (filter.empty() || g.name.find(filter) != std::string::npos) {
            std::string comps;
            for (auto& c : g.Components()) {
                if (c->Type().name == "Transform") continue;
                comps += comps.empty() ? "" : ", ";
                comps += c->TypeName();
                // Looks at the component's own switch. The object is known to be active at this
                // point, so the mark names the component as the one that is off.
                if (!c->IsEnabledSelf()) comps += " (off)";
            }
            out_ << std::string(static_cast<size_t>(depth) * 2, ' ') << g.name;
            if (g.tag != "Untagged") out_ << " [" << g.tag << "]";
            if (!comps.empty()) out_ << ": " << comps;
            out_ << "\n";
            ++count;
        }
        for (Transform* c : g.GetTransform().Children()) show(c->Owner(), depth + 1);
    };
    for (const ::Scene* s : {&SceneManager::GetActiveScene()}) {
        for (auto& r : s->Roots()) show(*r, 0);
    }
    // Roots that belong to another scene than the active one are not reached by the walk above.
    // They are gathered first and printed afterwards, which keeps the recursive printing out of
    // the engine's own iteration. Objects without a scene are left out.
    std::vector<Ref<GameObject>> persistent;
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        if (g.scene() && g.scene() != &SceneManager::GetActiveScene() && !g.GetTransform().Parent())
            persistent.emplace_back(&g);
        return true;
    });
    for (auto& r : persistent) show(*r, 0);
    // Counts the printed lines, so with a filter it is the number of matches and not of all active
    // objects.
    out_ << count << " objects\n";
}

void Console::Inspect(const Args& a) {
    if (a.size() < 2) return Error("inspect takes an object name");
    Ref<GameObject> go = FindObject(a[1]);
    if (!go) return Error("no object '" + a[1] + "'");
    const Transform& t = go->GetTransform();
    const Vector3    p = t.position();
    const Vector3    e = t.eulerAngles();
    out_ << fmt::format(
        "{} tag={} layer={} active={} position=({}, {}, {}) rotation=({}, {}, {})\n", go->name,
        go->tag, go->layer, go->activeSelf(), p.x, p.y, p.z, e.x, e.y, e.z);
    for (auto& c : go->Components()) {
        // Compares the exact type name, so naming a base type does not select components derived
        // from it. A name that fits nothing leaves just the object's own line, without an error.
        if (a.size() > 2 && c->Type().name != a[2]) continue;
        out_ << "  " << c->TypeName() << (c->IsEnabledSelf() ? "" : " (disabled)") << "\n";
        // Goes from the component's own type up through its bases, so inherited fields follow the
        // ones the type declares itself.
        for (const TypeInfo* type = &c->Type(); type; type = type->base)
            for (const FieldInfo& f : type->fields)
                out_ << "    " << f.name << " = " << engine::detail::FieldToString(f, f.address(*c))
                     << "\n";
    }
}

void Console::Set(const Args& a) {
    if (a.size() < 5) return Error("set takes <object> <component> <field> <value>");
    Ref<GameObject> go = FindObject(a[1]);
    if (!go) return Error("no object '" + a[1] + "'");
    Ref<Component> c = go->GetComponent(a[2]);
    if (!c) return Error("'" + a[1] + "' has no " + a[2]);
    const FieldInfo* f = c->Type().FindField(a[3]);
    if (!f) return Error(a[2] + " has no field '" + a[3] + "'");
    // Everything after the field name is the value, so a vector needs no quotes: the words 1, 2
    // and 3 are joined to 1 2 3. Words are joined by single spaces; quotes keep wider gaps.
    std::string value = a[4];
    for (size_t i = 5; i < a.size(); ++i) value += " " + a[i];
    std::string error;
    if (!engine::detail::FieldFromString(*f, f->address(*c), value, error)) return Error(error);
    // Reads the field back instead of echoing the argument, so the output shows what was stored
    // after conversion.
    out_ << f->name << " = " << engine::detail::FieldToString(*f, f->address(*c)) << "\n";
}

void Console::Step(const Args& a) {
    long long frames = 1;
    // Without a number one frame runs. Zero is accepted and only prints the clock; anything but a
    // whole number up to the limit is refused before a frame runs.
    if (a.size() > 2 ||
        (a.size() == 2 && !numbers::ReadWhole(a[1], 0, numbers::kMaxFrames, frames)))
        return Error(
            fmt::format("step takes a number of frames from 0 to {}", numbers::kMaxFrames));
    Engine::RunFrames(static_cast<int>(frames));
    // The leading colons are needed because inside Console the name Time means the command
    // handler, which hides the engine class. The same holds for Scene and Touch.
    out_ << "frame " << ::Time::frameCount() << ", time " << ::Time::time() << "\n";
}

void Console::RunTime(const Args& a) {
    float       seconds = 0;
    // The longest run is limited by frames, so the limit in seconds follows the current frame
    // time: shorter frames allow fewer seconds.
    const float most    = numbers::MaxSeconds(Engine::FrameTime());
    if (a.size() != 2 || !numbers::ReadReal(a[1], 0, most, seconds))
        return Error(
            fmt::format("run takes seconds from 0 to {:g} ({} frames)", most, numbers::kMaxFrames));
    Engine::RunFor(seconds);
    out_ << "frame " << ::Time::frameCount() << ", time " << ::Time::time() << "\n";
}

void Console::Scene(const Args& a) {
    if (a.size() == 1) {
        out_ << "scene: " << SceneManager::GetActiveScene().name() << "\n";
        for (const std::string& n : SceneManager::SceneNames()) out_ << "  " << n << "\n";
        return;
    }
    // Scene names with spaces work without quotes, since the remaining words are joined again.
    std::string name = a[1];
    for (size_t i = 2; i < a.size(); ++i) name += " " + a[i];
    // Asked before loading, so a mistyped name leaves the current scene running and no frame
    // passes.
    if (!SceneManager::SceneExists(name)) return Error("no scene '" + name + "'");
    SceneManager::LoadScene(name);
    Engine::Step();  // the load happens at the frame's edge
    out_ << "scene: " << SceneManager::GetActiveScene().name() << "\n";
}

void Console::Prefs(const Args& a) {
    if (a.size() == 1) {
        for (const std::string& key : PlayerPrefs::Keys()) {
            std::string type, text;
            PlayerPrefs::Describe(key, type, text);
            out_ << "  " << key << " (" << type << ") = " << text << "\n";
        }
        return;
    }
    const std::string& verb = a[1];
    // Each verb is taken only with a fitting number of words. A known verb with too few or too
    // many falls through to the usage error at the end.
    if (verb == "get" && a.size() == 3) {
        std::string type, text;
        if (!PlayerPrefs::Describe(a[2], type, text)) return Error("no preference '" + a[2] + "'");
        out_ << a[2] << " (" << type << ") = " << text << "\n";
    } else if (verb == "delete" && a.size() == 3) {
        // A key that does not exist is not reported, and success prints nothing.
        PlayerPrefs::DeleteKey(a[2]);
        PlayerPrefs::Save();
    } else if (verb == "set" && a.size() >= 5) {
        const std::string& key   = a[2];
        const std::string& type  = a[3];
        // An empty string can be stored by writing a pair of quotes, which Split keeps as a word
        // of its own and which therefore satisfies the count of five.
        std::string        value = a[4];
        for (size_t i = 5; i < a.size(); ++i) value += " " + a[i];
        if (type == "int") {
            int v = 0;
            // The whole range of int is allowed. The number is checked before SetInt, so a value
            // too large is refused instead of being cut to 32 bits.
            if (!numbers::ReadWhole(value, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max(), v))
                return Error("not a whole number of 32 bits: " + value);
            PlayerPrefs::SetInt(key, v);
        } else if (type == "float") {
            float v = 0;
            // The bounds are the largest finite floats, so infinities and numbers beyond them are
            // refused.
            if (!numbers::ReadReal(value, -numbers::kFloatMax, numbers::kFloatMax, v))
                return Error("not a finite float: " + value);
            PlayerPrefs::SetFloat(key, v);
        } else if (type == "string") {
            PlayerPrefs::SetString(key, value);
        } else {
            return Error("the type is int, float or string");
        }
        // Saved after each change, so the value is written out even if the session ends abruptly
        // later. The refusals above return before this point and leave the preferences alone.
        PlayerPrefs::Save();
    } else {
        Error("prefs takes: get <key> | set <key> int|float|string <value> | delete <key>");
    }
}

namespace {
// Settings whose values are credentials: set, never shown.
bool IsSecretSetting(std::string key) {
    // Works on its own copy of the key. The cast to unsigned char is required because tolower is
    // undefined for negative values, which plain char can hold for letters outside ASCII.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matches anywhere in the key, so in lower case something like x.clientId.y is caught by
    // clientid. A setting for a credential whose key has none of these words would be echoed in
    // full, so such a key needs its word added here.
    for (const char* word : {"password", "clientid", "token", "secret"})
        if (key.find(word) != std::string::npos) return true;
    return false;
}
}  // namespace

void Console::Platform(const Args& a) {
    // Exactly one word is taken as the value, so one with spaces has to be quoted. The setting is
    // applied and confirmed, and the lists of calls below are not printed.
    if (a.size() == 3) {
        PlatformConfig::Set(a[1], a[2]);
        out_ << a[1] << (IsSecretSetting(a[1]) ? " set (not shown)" : " = " + a[2]) << "\n";
        return;
    }
    if (a.size() != 1) return Error("platform takes nothing or: <key> <value>");
    // In the test below, rfind with position 0 can match only at the start of the text, so it asks
    // whether the kind begins with Report or Show.
    for (const GameServices::Call& c : GameServices::Calls()) {
        // Reports and screens need a signed-in player: say when one was asked for without.
        const bool needsPlayer = c.kind.rfind("Report", 0) == 0 || c.kind.rfind("Show", 0) == 0;
        out_ << fmt::format("  game services: {} {} {}{}\n", c.kind, c.id, c.value,
                            needsPlayer && !c.signedIn ? " (signed out)" : "");
    }
    // Remote configuration, ads and the review in the order they were called.
    std::vector<std::pair<std::uint64_t, std::string>> calls;
    // The three services keep separate lists but number their calls with comparable order values,
    // so the lists can be merged by that number.
    for (const auto& c : RemoteConfig::Calls())
        calls.emplace_back(c.order, fmt::format("  remote config: {} {}\n", c.kind, c.detail));
    for (const auto& c : MobileAds::Calls())
        calls.emplace_back(c.order, fmt::format("  ads: {} {}\n", c.kind, c.detail));
    for (const auto& c : InAppReview::Calls())
        calls.emplace_back(c.order, fmt::format("  review: {} {}\n", c.kind, c.detail));
    // Pairs compare by order first and by text when the orders are equal. Game services, opened
    // links and web requests are printed as groups of their own and take no part in this merge.
    std::sort(calls.begin(), calls.end());
    for (const auto& [order, line] : calls) out_ << line;
    for (const std::string& url : Application::openedURLs()) out_ << "  opened: " << url << "\n";
    for (const Net::Record& r : Net::Requests()) out_ << "  " << Net::Describe(r) << "\n";
    if (Net::InFlight() > 0) out_ << "  web requests in flight: " << Net::InFlight() << "\n";
}

void Console::Clock(const Args& a) {
    if (a.size() >= 3 && a[1] == "set") {
        // The local form has a space between date and time and so arrives as two words; joining
        // them gives back 2025-03-07 09:05:02.
        std::string text = a[2];
        for (size_t i = 3; i < a.size(); ++i) text += " " + a[i];
        if (!WallClock::Set(text))
            return Error("clock set takes YYYY-MM-DDTHH:MM:SSZ (UTC) or YYYY-MM-DD HH:MM:SS");
    } else if (a.size() == 3 && a[1] == "zone") {
        if (!WallClock::SetTimeZone(a[2])) return Error("no time zone '" + a[2] + "'");
    } else if (a.size() == 2 && a[1] == "system") {
        // Drops both overrides, the set time and the chosen zone; going back on one alone would
        // leave a mixed clock.
        WallClock::UseSystemClock();
        WallClock::SetTimeZone("");
    } else if (a.size() != 1) {
        return Error("clock takes nothing, set <time>, zone <name> or system");
    }
    // Reached after each successful change as well as for the bare command, so setting the clock
    // also shows the result in UTC and local time.
    const DateTime l = WallClock::LocalNow();
    out_ << fmt::format("clock {} local {} {:02}:{:02}:{:02}{}{}\n",
                        WallClock::UtcNow().ToUtcString(), l.date().ToString(), l.hour, l.minute,
                        l.second, WallClock::TimeZone().empty() ? "" : " " + WallClock::TimeZone(),
                        WallClock::IsSet() ? " (set)" : "");
}

void Console::Time(const Args& a) {
    if (a.size() == 3 && a[1] == "scale") {
        float s = 0;
        // Zero is allowed and stops scaled time, while the unscaled time printed below tells
        // whether frames still advance.
        if (!numbers::ReadReal(a[2], 0, numbers::kMaxTimeScale, s))
            return Error(
                fmt::format("time scale takes a number from 0 to {}", numbers::kMaxTimeScale));
        ::Time::SetTimeScale(s);
    } else if (a.size() != 1) {
        return Error("time takes nothing or: scale <s>");
    }
    out_ << fmt::format("frame {} time {} unscaled {} scale {} since load {}\n",
                        ::Time::frameCount(), ::Time::time(), ::Time::unscaledTime(),
                        ::Time::timeScale(), ::Time::timeSinceLevelLoad());
}

// --- Helpers of the input and screen commands ------------------------------------------------

namespace {

// Builds the path from the object upward, putting each parent's name in front: Play under Menu
// under Canvas gives Canvas/Menu/Play. Siblings with the same name share one path, so a path need
// not be unique.
std::string ObjectPath(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().name + "/" + path;
    return path;
}

std::string Quoted(const std::string& text) {
    // Line breaks become a backslash and an n, so an entry stays on one output line however long
    // its text is. Quotes and backslashes get a backslash in front, which keeps the end of the
    // text recognisable.
    std::string q = "\"";
    for (char c : text) {
        if (c == '\n')
            q += "\\n";
        else if (c == '"' || c == '\\')
            q += std::string("\\") + c;
        else
            q += c;
    }
    return q + "\"";
}

}  // namespace

// --- Input ---------------------------------------------------------------------------------

namespace {

// A key from the rest of the line ("left shift" may come unquoted).
bool KeyArgument(const std::vector<std::string>& a, KeyCode& key, std::string& name) {
    name.clear();
    // Starts at word 1, after the command, so left shift is found with or without quotes.
    for (size_t i = 1; i < a.size(); ++i) name += (i > 1 ? " " : "") + a[i];
    // A name that resolves to KeyCode::None is refused too, because there would be no key to
    // press.
    return !name.empty() && KeyCodeFromName(name, key) && key != KeyCode::None;
}

bool ParseFinger(const std::string& s, int& id) {
    // Finger ids start at 0; negative ones are refused.
    return numbers::ReadWhole(s, 0, std::numeric_limits<int>::max(), id);
}

// A point or a move in pixels.
bool ParsePoint(const std::string& x, const std::string& y, Vector2& p) {
    // A bad x stops the test before y is read, and p may be half filled when this fails. Callers
    // use the point only after a true result.
    return numbers::ReadReal(x, -numbers::kMaxPixels, numbers::kMaxPixels, p.x) &&
           numbers::ReadReal(y, -numbers::kMaxPixels, numbers::kMaxPixels, p.y);
}

// The shared end of the usage errors, built from the same constant that ParsePoint checks, so
// message and limit cannot drift apart.
const std::string kPixels =
    fmt::format("in pixels from -{} to {}", numbers::kMaxPixels, numbers::kMaxPixels);

}  // namespace

// Called after the frames have run, so the printed number is the frame at which the command
// finished.
void Console::Ran(const std::string& what) {
    out_ << what << " (frame " << ::Time::frameCount() << ")\n";
}

void Console::Press(const Args& a) {
    KeyCode     key;
    std::string name;
    if (!KeyArgument(a, key, name)) return Error("press takes a key name, e.g. press space");
    InputInjector::Press(key);
    // The press is spread over two frames, down in the first and up in the second. With a single
    // frame the key would still be down when the next command starts.
    Engine::RunFrames(2);
    Ran(fmt::format("pressed {}", KeyCodeName(key)));
}

// Serves both hold and release. A held key stays down over all later commands until something
// releases it, so other input can be combined with it.
void Console::Hold(const Args& a, bool down) {
    KeyCode     key;
    std::string name;
    if (!KeyArgument(a, key, name)) return Error(a[0] + " takes a key name, e.g. hold left shift");
    down ? InputInjector::KeyDown(key) : InputInjector::KeyUp(key);
    Engine::Step();
    Ran(fmt::format("{} {}", down ? "holding" : "released", KeyCodeName(key)));
}

void Console::Touch(const Args& a) {
    int     id = 0;
    Vector2 p;
    if (a.size() != 4 || !ParseFinger(a[1], id) || !ParsePoint(a[2], a[3], p))
        return Error("touch takes <id> <x> <y> " + kPixels);
    // Read before the injection, because the injection changes the answer and the message below
    // still needs it.
    const bool down = InputInjector::FingerDown(id);
    // A finger that is already down is moved, as a second begin for the same id would not describe
    // a real touch. It stays down after the command, until untouch.
    down ? InputInjector::TouchMove(id, p) : InputInjector::TouchBegin(id, p);
    Engine::Step();
    Ran(fmt::format("finger {} {} at {}, {}", id, down ? "moved" : "down", p.x, p.y));
}

void Console::Drag(const Args& a) {
    int     id = 0, frames = 10;
    Vector2 p;
    if ((a.size() != 4 && a.size() != 5) || !ParseFinger(a[1], id) || !ParsePoint(a[2], a[3], p) ||
        (a.size() == 5 &&
         !numbers::ReadWhole(a[4], 1, static_cast<int>(numbers::kMaxFrames), frames)))
        return Error(fmt::format("drag takes <id> <x> <y> [frames] {}, 1 to {} frames", kPixels,
                                 numbers::kMaxFrames));
    // A drag starts from where the finger is, so without one there is no starting point and the
    // command is refused.
    if (!InputInjector::FingerDown(id))
        return Error(fmt::format("finger {} is not down; touch it first", id));
    InputInjector::TouchDrag(id, p, frames);
    // Runs exactly as many frames as the drag was spread over, so the finger has arrived when the
    // command returns. It is still down, and further drags can follow.
    Engine::RunFrames(frames);
    Ran(fmt::format("finger {} dragged to {}, {}", id, p.x, p.y));
}

void Console::Untouch(const Args& a) {
    int id = 0;
    if (a.size() != 2 || !ParseFinger(a[1], id)) return Error("untouch takes <id>");
    if (!InputInjector::FingerDown(id)) return Error(fmt::format("finger {} is not down", id));
    InputInjector::TouchEnd(id);
    Engine::Step();
    Ran(fmt::format("finger {} up", id));
}

void Console::Move(const Args& a) {
    Vector2 v;
    if (a.size() != 3 || !numbers::ReadReal(a[1], -1, 1, v.x) ||
        !numbers::ReadReal(a[2], -1, 1, v.y))
        return Error("move takes <h> <v> from -1 to 1");
    // Both values exactly zero mean letting go, not holding a stick in its middle.
    const bool release = v == Vector2(0);
    int        sticks  = 0;
    // Every active stick is driven with the same vector, so on a screen with two sticks both move.
    // The count decides whether the axes are needed at all.
    for (const Ref<OnScreenStick>& s : FindObjectsOfType<OnScreenStick>()) {
        if (!s->IsActiveAndEnabled()) continue;
        release ? s->Release() : s->Drive(v);
        ++sticks;
    }
    // With sticks, or on release, overrides left by an earlier move are cleared so they do not act
    // beside the stick. Otherwise Horizontal and Right take h and Vertical and Forward take v,
    // told apart by the first letter: move 1 0 sets the first two to 1 and the others to 0.
    for (const char* axis : {"Horizontal", "Right", "Vertical", "Forward"}) {
        const bool horizontal = axis[0] == 'H' || axis[0] == 'R';
        if (sticks > 0 || release)
            InputInjector::ClearAxis(axis);
        else
            InputInjector::SetAxis(axis, horizontal ? v.x : v.y);
    }
    // One frame delivers the state, and the sticks or axes then stay as set. Walking for two
    // seconds is a move, a run 2 and a move 0 0.
    Engine::Step();
    if (release)
        Ran("movement released");
    else if (sticks > 0)
        Ran(fmt::format("{} stick{} held at {}, {}", sticks, sticks == 1 ? "" : "s", v.x, v.y));
    else
        Ran(fmt::format("movement axes at {}, {}", v.x, v.y));
}

void Console::Look(const Args& a) {
    Vector2 d;
    if (a.size() != 3 || !ParsePoint(a[1], a[2], d))
        return Error("look takes <dx> <dy> " + kPixels);
    Ran(DragLook(d.x, d.y));
}

// Turns the view by a pixel offset, runs the frames this takes and returns a description. Both
// look and TurnToward come through here, so the turning is measured on the same path that a single
// look uses.
std::string Console::DragLook(float dx, float dy) {
    const Vector2 d(dx, dy);
    // On a touch screen the player looks by dragging a finger over the look area.
    if (Ref<GameObject> area = GameObject::FindWithTag("Panning")) {
        const Ref<RectTransform> rect = area->GetComponent<RectTransform>();
        const Vector2            from = rect ? rect->WorldRect().center() : Vector2(0);
        // The finger is used only if the area has a rectangle, is itself the topmost thing at its
        // centre and finger 9 is free. If a dialog covers the centre, the touch would land on the
        // dialog, so the mouse is moved instead.
        if (rect && EventSystem::Raycast(from) == area && !InputInjector::FingerDown(kLookFinger)) {
            constexpr int frames = 5;
            // The touch goes down in a frame of its own, so the game sees the starting point
            // before the motion. With five frames of dragging and one for the release that makes
            // seven.
            InputInjector::TouchBegin(kLookFinger, from);
            Engine::Step();
            InputInjector::TouchDrag(kLookFinger, from + d, frames);
            Engine::RunFrames(frames);
            InputInjector::TouchEnd(kLookFinger);
            Engine::Step();
            return fmt::format("look area dragged by {}, {}", d.x, d.y);
        }
    }
    InputInjector::MoveMouse(d);
    Engine::Step();
    // Read after the step, so these are the axis values of the frame that received the motion.
    return fmt::format("Mouse X {}, Mouse Y {}", Input::GetAxis("Mouse X"),
                       Input::GetAxis("Mouse Y"));
}

void Console::ShowInput(const Args& a) {
    if (a.size() != 1) return Error("input takes nothing");
    // Indexed by the numeric value of the touch phase, so the names have to stay in the order of
    // that enum.
    static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string        keys;
    for (KeyCode k : AllKeyCodes())
        if (Input::GetKey(k)) keys += fmt::format(" {}", KeyCodeName(k));
    out_ << "keys held:" << (keys.empty() ? " none" : keys) << "\n";
    const Vector3 m = Input::mousePosition();
    out_ << fmt::format("mouse at {}, {}\n", m.x, m.y);
    for (const ::Touch& t : Input::touches())
        out_ << fmt::format("touch {} {} at {}, {} delta {}, {} taps {}\n", t.fingerId,
                            phases[static_cast<int>(t.phase)], t.position.x, t.position.y,
                            t.deltaPosition.x, t.deltaPosition.y, t.tapCount);
    for (const char* axis :
         {"Horizontal", "Vertical", "Right", "Forward", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        if (const float v = Input::GetAxis(axis); v != 0)
            out_ << fmt::format("axis {} {}\n", axis, v);
    for (const Ref<OnScreenStick>& s : FindObjectsOfType<OnScreenStick>()) {
        std::string name = s->TypeName();
        // The cast gives an empty reference for other kinds of stick, which are then listed by
        // type alone.
        if (Ref<VirtualJoystick> j = s.As<VirtualJoystick>()) name += " " + Quoted(j->joystickName);
        out_ << fmt::format("stick {} {} {}\n", ObjectPath(s->Owner()), name,
                            s->held() ? fmt::format("held at {}, {}", s->value().x, s->value().y)
                                      : std::string("free"));
    }
}

void Console::Fire(const Args& a) {
    float       seconds = 0;
    const float most    = numbers::MaxSeconds(Engine::FrameTime());
    if (a.size() > 2 || (a.size() == 2 && !numbers::ReadReal(a[1], 0, most, seconds)))
        return Error(fmt::format("fire takes [seconds] from 0 to {:g} ({} frames)", most,
                                 numbers::kMaxFrames));
    // Both keys go down before the first frame, so the game sees them begin together.
    InputInjector::KeyDown(KeyCode::Return);
    InputInjector::KeyDown(KeyCode::LeftControl);
    // This frame counts toward the requested time and the remainder is shortened by it: for one
    // second at 0.02 seconds a frame, this frame is followed by 0.98 seconds.
    Engine::Step();
    if (seconds > 0) Engine::RunFor(seconds - Engine::FrameTime());
    // This also ends a hold of either key that an earlier command began.
    InputInjector::KeyUp(KeyCode::Return);
    InputInjector::KeyUp(KeyCode::LeftControl);
    Engine::Step();
    Ran("fired");
}

namespace {
// The alpha the canvas groups on the object give it and what is below, from `inherited`.
float GroupAlpha(const GameObject& g, float inherited) {
    // Alphas multiply down the tree: 0.5 from above and a group of 0.5 give 0.25. A group that
    // ignores its parents starts again from 1 and gives 0.5. Disabled groups change nothing.
    for (const Ref<CanvasGroup>& group : g.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        inherited = (group->ignoreParentGroups ? 1 : inherited) * group->alpha();
    }
    return inherited;
}

std::string ButtonLabel(const GameObject& g) {
    // Takes the text on the object or below it. Without one an empty pair of quotes is printed, so
    // a button line always has a label in the same place.
    Ref<Text> label = g.GetComponentInChildren<Text>();
    return label ? Quoted(label->text) : std::string("\"\"");
}

// One line per visible control (its own children are its parts), text, or container (a panel).
void ShowUI(std::ostream& out, GameObject& g, int depth, float alpha) {
    // Inactive objects, disabled canvases and branches faded to zero are left before anything is
    // written, so their children do not appear either.
    if (!g.activeInHierarchy()) return;
    if (Ref<Canvas> c = g.GetComponent<Canvas>(); c && !c->enabled()) return;
    // From here alpha is the product up to and including this object, and that is what the
    // children receive.
    alpha = GroupAlpha(g, alpha);
    if (alpha <= 0) return;
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const std::string path = ObjectPath(g);
    // A control prints one line and returns, which keeps its own label or handle from being listed
    // as a separate text. One whose component is disabled does not return here and is judged by
    // the tests that follow.
    if (Ref<Button> b = g.GetComponent<Button>(); b && b->enabled()) {
        out << indent << "button " << path << " " << ButtonLabel(g)
            << (b->IsInteractable() ? "" : " (not interactable)") << "\n";
        return;
    }
    if (Ref<Toggle> t = g.GetComponent<Toggle>(); t && t->enabled()) {
        out << indent << "toggle " << path << (t->isOn() ? " on" : " off")
            << (t->IsInteractable() ? "" : " (not interactable)") << "\n";
        return;
    }
    if (Ref<InputField> f = g.GetComponent<InputField>(); f && f->enabled()) {
        out << indent << "field " << path << " " << Quoted(f->text())
            << (f->IsInteractable() ? "" : " (not interactable)") << "\n";
        return;
    }
    if (Ref<Slider> s = g.GetComponent<Slider>(); s && s->enabled()) {
        out << indent << "slider " << path << " " << s->value() << "\n";
        return;
    }
    // Does not return: a text may have children, and then it gets a panel line as well and the
    // walk goes on below it.
    if (Ref<Text> t = g.GetComponent<Text>(); t && t->IsVisible())
        out << indent << "text " << path << " " << Quoted(t->text) << "\n";
    const auto& children = g.GetTransform().Children();
    // The root is at depth 0 and already has its canvas line from ScreenText, so it is not
    // repeated as a panel.
    if (!children.empty() && depth > 0) out << indent << "panel " << path << "\n";
    for (Transform* child : children) ShowUI(out, child->Owner(), depth + 1, alpha);
}

// A raycast often hits a part of a control rather than the control. This climbs from the hit to
// the root: with Canvas/Play/Label hit and Canvas/Play as target the second step matches. Objects
// are compared by address, so an equal name elsewhere does not count.
bool SelfOrBelow(const Ref<GameObject>& hit, const GameObject& target) {
    if (!hit) return false;
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent())
        if (&t->Owner() == &target) return true;
    return false;
}

Vector2 Centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Gives the lowest id that is not down, so a tap does not take over a finger held by touch: with 0
// and 1 down it gives 2. The id is not reserved, so callers begin their touch before asking again.
int FreeFinger() {
    int id = 0;
    while (InputInjector::FingerDown(id)) ++id;
    return id;
}

// The topmost active button (else any UI object) with that name or path.
Ref<GameObject> FindUITarget(const std::string& nameOrPath) {
    Ref<GameObject> button, other;
    auto            consider = [&](GameObject& g) {
        // Objects without a RectTransform are passed over, and callers rely on this when they read
        // the rectangle of the result without a test.
        if (!g.GetComponent<RectTransform>()) return;
        // A slash in the argument means the full path has to match; otherwise the object's own
        // name is enough, wherever it is.
        if (nameOrPath.find('/') != std::string::npos ? ObjectPath(g) != nameOrPath
                                                                 : g.name != nameOrPath)
            return;
        (g.GetComponent<Selectable>() ? button : other) = Ref<GameObject>(&g);
    };
    for (const Ref<Canvas>& c : Canvas::ActiveRootCanvases()) {
        // Goes through parents before children and siblings in order, and a later match replaces
        // an earlier one, so the last one visited wins among equal names.
        std::function<void(GameObject&)> walk = [&](GameObject& g) {
            if (!g.activeInHierarchy()) return;
            consider(g);
            for (Transform* child : g.GetTransform().Children()) walk(child->Owner());
        };
        walk(c->Owner());
    }
    // Any match that is a Selectable, such as a button or toggle, wins over plain objects, even if
    // a plain one was visited later. The result is empty when nothing matched.
    return button ? button : other;
}

}  // namespace

// Writes the text that both the screen command and check screen use, so changing the form of a
// line can change the outcome of scripts that search for it.
std::string Console::ScreenText() {
    std::ostringstream out;
    // Brings the layout up to date first, so that changes made since the last frame are taken into
    // account.
    Canvas::ForceUpdateCanvases();
    const auto canvases = Canvas::ActiveRootCanvases();
    out << "scene: " << SceneManager::GetActiveScene().name() << "\n";
    for (const Ref<Canvas>& c : canvases) {
        out << "canvas " << ObjectPath(c->Owner()) << " (sorting " << c->sortingOrder << ")\n";
        ShowUI(out, c->Owner(), 0, 1);
    }
    for (const GUIRecord& r : GUI::Records()) {
        // Indexed by the record's kind, so these names must keep the order of GUIRecord::Kind.
        static const char* kinds[] = {"label", "box", "button", "texture", "field"};
        out << "gui " << kinds[static_cast<int>(r.kind)] << " "
            << Quoted(r.kind == GUIRecord::Kind::DrawTexture ? r.texture : r.text)
            << fmt::format(" at {}, {}, {}, {}", r.screenRect.x, r.screenRect.y, r.screenRect.width,
                           r.screenRect.height);
        // Buttons drawn with an empty caption are told apart by their style.
        if (!r.style.empty()) out << " style " << r.style;
        out << "\n";
    }
    if (canvases.empty() && GUI::Records().empty()) out << "nothing on the screen\n";
    return out.str();
}

void Console::Screen(const Args& a) {
    if (a.size() != 1) return Error("screen takes nothing");
    out_ << ScreenText();
}

void Console::Tap(const Args& a) {
    Vector2 point;
    // Two numbers are always a point. Numbers beyond the pixel limit are refused instead of being
    // looked up as a button name, while a single number is treated as a name.
    if (a.size() == 3 && numbers::IsNumber(a[1]) && numbers::IsNumber(a[2])) {
        if (!ParsePoint(a[1], a[2], point)) return Error("tap takes <x> <y> " + kPixels);
        // Asked before the frames run, because the tap itself may close or replace what was under
        // the point.
        Ref<GameObject> hit = EventSystem::Raycast(point);
        // Without an event system no one turns touches into UI clicks, so the tap is given to the
        // UI directly. The touch is injected in both cases, for game code that reads touches
        // itself.
        if (!EventSystem::current()) EventSystem::TapAt(point);
        const int finger = FreeFinger();
        // Begin and end are queued together, and the two frames below deliver them one after the
        // other.
        InputInjector::TouchBegin(finger, point);
        InputInjector::TouchEnd(finger);
        Engine::RunFrames(2);
        return Ran(fmt::format("tapped {}, {} on {}", point.x, point.y,
                               hit ? ObjectPath(*hit) : std::string("no UI")));
    }
    if (a.size() < 2) return Error("tap takes <button name or path> or <x> <y>");
    std::string name = a[1];
    for (size_t i = 2; i < a.size(); ++i) name += " " + a[i];

    // The rectangle and the raycast below depend on the current layout, so it is updated first.
    Canvas::ForceUpdateCanvases();
    if (Ref<GameObject> target = FindUITarget(name)) {
        // Path and centre are copied before the tap and used in the message after it, when the
        // object may have moved or changed its name.
        const std::string path    = ObjectPath(*target);
        const Vector2     centre  = Centre(target->GetComponent<RectTransform>()->WorldRect());
        Ref<Button>       button  = target->GetComponent<Button>();
        bool              clicked = false;
        // A temporary listener shows whether the click really reached the button. Hitting the
        // right place is not enough proof, since a button can refuse a click.
        const int listener  = button ? button->onClick.AddListener([&] { clicked = true; }) : 0;
        Ref<GameObject> hit = EventSystem::Raycast(centre);
        if (EventSystem::current()) {
            const int finger = FreeFinger();
            InputInjector::TouchBegin(finger, centre);
            InputInjector::TouchEnd(finger);
            Engine::RunFrames(2);
        } else {
            // The tap runs first and may set the flag through the listener; the right-hand side is
            // evaluated after it and sees the new value. For a button, both the tap and the click
            // have to succeed.
            clicked = EventSystem::Tap(target) && (!button || clicked);
            Engine::RunFrames(2);
        }
        // The listener refers to a local variable and must not outlive this call, or a later click
        // would write to memory that is gone.
        if (button) button->onClick.RemoveListener(listener);
        // A button counts as tapped when its click fired. Other targets have no such signal, so
        // there it is enough that the raycast hit the target or something below it.
        if (button ? clicked : SelfOrBelow(hit, *target))
            return Ran(fmt::format("tapped {} at {}, {}", path, centre.x, centre.y));
        // A tap that missed is described with what it hit, but does not count as an error. A
        // script that depends on the effect has to check for it.
        return Ran(fmt::format("tap at {}, {} did not click {} (hit {})", centre.x, centre.y, path,
                               hit ? ObjectPath(*hit) : std::string("nothing")));
    }
    // Reached only when no UI object has the name. The records come from the immediate-mode GUI,
    // and the first button that fits is clicked.
    for (const GUIRecord& r : GUI::Records()) {
        if (r.kind != GUIRecord::Kind::Button) continue;
        // The style stands in for the caption only when the caption is empty, so a button with a
        // caption cannot be hit by its style name.
        if (r.text != name && !(r.text.empty() && !r.style.empty() && r.style == name)) continue;
        GUI::InjectClick(r);
        Engine::Step();
        return Ran("tapped gui button " + Quoted(name));
    }
    Error("no button '" + name + "' on the screen");
}

namespace {
// Yaw and pitch in degrees of a direction: yaw 0 along +Z and growing toward +X, pitch up.
Vector2 Heading(const Vector3& d) {
    // Turns radians into degrees. The length of the direction does not matter: (1, 1, 0) and (2,
    // 2, 0) both give yaw 90 and pitch 45. Straight up gives yaw 0 and pitch 90.
    constexpr float kDegrees = 57.29578f;
    return {std::atan2(d.x, d.z) * kDegrees, std::atan2(d.y, std::hypot(d.x, d.z)) * kDegrees};
}
}  // namespace

void Console::Turn(const Args& a) {
    if (a.size() < 2) return Error("turn takes <object name or path>");
    std::string name = a[1];
    for (size_t i = 2; i < a.size(); ++i) name += " " + a[i];
    const Ref<GameObject> target = FindObject(name);
    // FindObject can also return inactive objects, which suits inspect and set but gives nothing
    // to look at here.
    if (!target || !target->activeInHierarchy()) return Error("no active object '" + name + "'");
    TurnToward(target, name);
}

void Console::Aim(const Args& a) {
    if (a.size() != 2) return Error("aim takes <tag>");
    const Ref<Camera> camera = Camera::main();
    // Checked here although TurnToward does so too, because the distances below are measured from
    // the camera.
    if (!camera) return Error("aim needs a main camera to look through");
    const Vector3   eye = camera->transform()->position();
    Ref<GameObject> nearest;
    float           best = 0;
    // The fallen keep their tags under "DeadBodies" until they fade: a player looks past them.
    const Ref<GameObject> fallen = GameObject::FindWithTag("DeadBodies");
    for (const Ref<GameObject>& g : GameObject::FindGameObjectsWithTag(a[1])) {
        // Skips everything below the DeadBodies object, so a nearer fallen one does not hide a
        // live target further away.
        if (fallen && g->transform()->IsChildOf(*fallen->transform())) continue;
        const float d = Vec3::Distance(eye, g->transform()->position());
        // At equal distance the one found first stays. The empty reference stands for no candidate
        // yet, so the starting value of best is not compared.
        if (!nearest || d < best) nearest = g, best = d;
    }
    if (!nearest) return Error("no active object tagged '" + a[1] + "'");
    TurnToward(nearest, fmt::format("{} ({:.1f} m)", ObjectPath(*nearest), best));
}

namespace {
// Where a player looks on an object: the middle of its own solid collider (a soldier's body, not
// the feet its transform stands on), else the middle of the colliders below it (a rig of bone
// triggers), else its position.
Vector3 LookPoint(const GameObject& g) {
    // The first enabled solid collider on the object itself decides; further ones are not averaged
    // in.
    for (const Ref<Collider>& c : g.GetComponents<Collider>())
        if (c->enabled() && !c->isTrigger) return c->bounds().center;
    // Starts from the first collider's box and not from an empty one at the origin, which would
    // pull the centre toward it: boxes from 1 to 2 and from 2 to 3 give 2, while starting at 0
    // would give 1.5.
    std::optional<Bounds> body;
    for (const Ref<Collider>& c : g.GetComponentsInChildren<Collider>()) {
        if (!c->enabled()) continue;
        if (body)
            body->Encapsulate(c->bounds());
        else
            body = c->bounds();
    }
    return body ? body->center : g.transform()->position();
}
}  // namespace

// Turns the view by feedback: drag, wait for rest, measure the angle left, scale the next drag by
// what the last one achieved. It ends when both angles are under a quarter of a degree, after 16
// drags, when the target is gone, or when a first drag has no effect, and reports the remainder
// without counting an error.
void Console::TurnToward(const Ref<GameObject>& target, const std::string& name) {
    const Ref<Camera> camera = Camera::main();
    if (!camera) return Error("turn needs a main camera to look through");

    // How far the view is off the object, in degrees of yaw and pitch.
    // A target that dies on the way (a soldier shot by someone) is turned to where it was last.
    Vector3 at  = LookPoint(*target);
    auto    off = [&] {
        // Follows a moving target as long as it exists; afterwards the last known point stays in
        // use.
        if (target) at = LookPoint(*target);
        const Ref<Transform> eye  = camera->transform();
        const Vector2        want = Heading(at - eye->position());
        const Vector2        have = Heading(eye->forward());
        // The remainder brings the yaw into -180 to 180, so the view takes the short way: wanting
        // 170 while having -170 is a difference of 340, which becomes -20. Pitch stays between -90
        // and 90 and needs no wrapping.
        return Vector2(std::remainder(want.x - have.x, 360.f), want.y - have.y);
    };
    // The view eases after a drag and after the recoil of shots: wait until it holds still.
    auto settle = [&] {
        constexpr int   kMostFrames = 60;
        constexpr float kStill      = 0.01f;  // degrees per frame
        Vector3         was         = camera->transform()->forward();
        for (int i = 0; i < kMostFrames; ++i) {
            // At least one frame runs before anything is compared, so a pending change gets the
            // chance to show. If the view is still moving after 60 frames the wait ends anyway and
            // the measuring goes on from there.
            Engine::Step();
            const Vector3 now = camera->transform()->forward();
            if (Vec3::Angle(was, now) < kStill) return;
            was = now;
        }
    };
    constexpr float kClose = 0.25f, kProbe = 40, kMostPerDrag = 600;
    constexpr int   kTries = 16;
    // The look turns by pixels through the player's own sensitivity and smoothing, and the
    // recoil the gun has put on the view tilts one axis into the other: each drag moves one axis
    // (the one further off) and what it turned gives that axis's pixels per degree for the next.
    settle();
    // Measured after the first wait, so that motion left from earlier commands is not mistaken for
    // the effect of the first drag.
    Vector2 left = off();
    for (int i = 0;
         i < kTries && target && (std::abs(left.x) >= kClose || std::abs(left.y) >= kClose); ++i) {
        // Picks the axis that is further off, and yaw when both are equal.
        const int   axis = std::abs(left.x) >= std::abs(left.y) ? 0 : 1;
        // A reference into the member, so what is learned here is kept and the next turn can start
        // without a probe.
        float&      per  = lookPerDegree_[axis];
        // At 4 pixels per degree, 10 degrees ask for 40 pixels, and 200 degrees would ask for 800
        // but are held to 600. Zero means not measured yet, and then a fixed probe of 40 pixels is
        // tried, whatever the direction.
        const float pixels =
            per != 0 ? std::clamp(left[axis] * per, -kMostPerDrag, kMostPerDrag) : kProbe;
        DragLook(axis == 0 ? pixels : 0, axis == 1 ? pixels : 0);
        settle();
        const Vector2 now    = off();
        // Positive when the drag brought the view nearer to the target. The yaw difference is
        // wrapped again, since it may cross the half turn.
        const float   turned = axis == 0 ? std::remainder(left.x - now.x, 360.f) : left.y - now.y;
        // A small turn, or one against the drag, is mostly the view's own motion (a shot's kick,
        // the walk, the target moving): learning from it would send the next drag far off, so
        // once the look is measured only clear turns the drag's way refine it.
        const bool clear = std::abs(turned) >= 1 && pixels / turned * per > 0;
        // An unmeasured axis accepts any turn above 0.05 degrees. If the probe of 40 pixels moved
        // the view 5 degrees away, the ratio becomes -8, and the 25 degrees now left ask for -200
        // pixels: the sign of the axis is learned along with its scale.
        if (std::abs(turned) > 0.05f && (per == 0 || clear)) {
            per = pixels / turned;
        } else if (per == 0 && pixels == kProbe) {
            break;  // the view does not turn (paused, or no look)
        }
        left = now;
    }
    Ran(fmt::format("turned toward {}, {:.1f} degrees of yaw and {:.1f} of pitch left{}", name,
                    left.x, left.y, target ? "" : " (it is gone)"));
}

// Holds a finger on the named control for the given time. Returns false without injecting anything
// or running a frame when the control or the event system is absent, so the caller can use a key
// instead.
bool Console::HoldControl(const std::string& name, float seconds) {
    Canvas::ForceUpdateCanvases();
    const Ref<GameObject> control = FindUITarget(name);
    if (!control || !EventSystem::current()) return false;
    const Vector2 centre = Centre(control->GetComponent<RectTransform>()->WorldRect());
    const int     finger = FreeFinger();
    InputInjector::TouchBegin(finger, centre);
    Engine::Step();
    // The frame above is part of the hold. With zero seconds, or less than a frame, the finger is
    // down for that one frame and is lifted in the next.
    if (seconds > Engine::FrameTime()) Engine::RunFor(seconds - Engine::FrameTime());
    InputInjector::TouchEnd(finger);
    Engine::Step();
    return true;
}

void Console::Reload(const Args& a) {
    float       seconds = 0;
    const float most    = numbers::MaxSeconds(Engine::FrameTime());
    if (a.size() > 2 || (a.size() == 2 && !numbers::ReadReal(a[1], 0, most, seconds)))
        return Error(fmt::format("reload takes [seconds] from 0 to {:g}", most));
    if (HoldControl("ReloadButton", seconds)) return Ran("held the reload button");
    // Without the button the key is held with the same timing, so a script waits equally long
    // either way.
    InputInjector::KeyDown(KeyCode::R);
    Engine::Step();
    if (seconds > Engine::FrameTime()) Engine::RunFor(seconds - Engine::FrameTime());
    InputInjector::KeyUp(KeyCode::R);
    Engine::Step();
    Ran("held r");
}

void Console::Grenade(const Args& a) {
    if (a.size() != 1) return Error("grenade takes nothing");
    // Zero seconds make one frame down and one up, the same two frames that the key press below
    // takes.
    if (HoldControl("GrenadeButton", 0)) return Ran("pressed the grenade button");
    InputInjector::Press(KeyCode::G);
    Engine::RunFrames(2);
    Ran("pressed g");
}

// --- Checks ------------------------------------------------------------------------------------

namespace {

// Field texts quote strings and names; a check compares what is inside.
std::string Unquoted(std::string text) {
    // Takes off one matching pair of quotes. The length test keeps a text that is a single quote
    // character from counting as both ends. Escapes inside are left as they are.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// Whether `actual <op> expected` holds; ops other than is and not need two numbers.
bool Holds(const std::string& actual, const std::string& op, const std::string& expected,
           std::string& error) {
    float      a = 0, e = 0;
    // Numeric only when both sides read as finite numbers; otherwise both are text. So 1 is 1.0
    // holds as numbers, while 1 is one compares the words.
    const bool numeric = numbers::ReadReal(actual, -numbers::kFloatMax, numbers::kFloatMax, a) &&
                         numbers::ReadReal(expected, -numbers::kFloatMax, numbers::kFloatMax, e);
    // Equality has to agree with the op: equal values give true for is and false for not. Numbers
    // are compared exactly, without tolerance, so a computed fraction is better tested with >= and
    // <=.
    if (op == "is" || op == "not") return (numeric ? a == e : actual == expected) == (op == "is");
    if (op != ">=" && op != "<=" && op != ">" && op != "<") {
        error = "the op is one of is, not, >=, <=, >, <; not '" + op + "'";
        return false;
    }
    if (!numeric) {
        // Sets the error besides returning false, which lets the caller tell a comparison that
        // cannot be made from one that does not hold.
        error = op + " compares numbers; found '" + actual + "'";
        return false;
    }
    return op == ">=" ? a >= e : op == "<=" ? a <= e : op == ">" ? a > e : a < e;
}

// A start at or past the end gives an empty text.
std::string Joined(const std::vector<std::string>& a, size_t from) {
    std::string text;
    for (size_t i = from; i < a.size(); ++i) text += (i > from ? " " : "") + a[i];
    return text;
}

}  // namespace

// Evaluates a check given as its words after "check": says what it compared in `said`; no value,
// with the error reported, when the words do not form a check.
std::optional<bool> Console::Evaluate(const Args& a, std::string& said) {
    const std::string usage =
        "check takes: scene is <name> | prefs <key> <op> <value> | "
        "field <object> <component> <field> <op> <value> | count <tag> <op> <n> | "
        "screen has|lacks <text>";
    // At least two words are needed, because the first picks the kind of check and the branches
    // below read further words only after testing their own counts.
    if (a.size() < 2) {
        Error(usage);
        return std::nullopt;
    }
    const std::string& what = a[0];
    std::string        subject, actual, op, expected;
    if (what == "scene" && a.size() >= 3) {
        subject  = "scene";
        actual   = SceneManager::GetActiveScene().name();
        op       = a[1];
        expected = Joined(a, 2);
    } else if (what == "prefs" && a.size() >= 4) {
        subject = "prefs " + a[1];
        std::string type;
        // A missing preference becomes a text of its own, so a script can test for absence with is
        // (none). An ordering op on it is reported as an error, as the text is not a number.
        if (!PlayerPrefs::Describe(a[1], type, actual)) actual = "(none)";
        op       = a[2];
        expected = Joined(a, 3);
    } else if (what == "field" && a.size() >= 6) {
        subject             = fmt::format("{} {} {}", a[1], a[2], a[3]);
        op                  = a[4];
        expected            = Joined(a, 5);
        // Each lookup depends on the one before and stays empty once one fails. The first failure
        // becomes the compared text, so is (no object) passes while the object does not exist.
        Ref<GameObject>  go = FindObject(a[1]);
        Ref<Component>   c  = go ? go->GetComponent(a[2]) : Ref<Component>();
        const FieldInfo* f  = c ? c->Type().FindField(a[3]) : nullptr;
        actual              = !go  ? "(no object)"
                              : !c ? "(no component)"
                              : !f ? "(no field)"
                                   : Unquoted(engine::detail::FieldToString(*f, f->address(*c)));
    } else if (what == "count" && a.size() == 4) {
        subject  = "count " + a[1];
        actual   = std::to_string(GameObject::FindGameObjectsWithTag(a[1]).size());
        op       = a[2];
        expected = a[3];
    } else if (what == "screen" && a.size() >= 3 && (a[1] == "has" || a[1] == "lacks")) {
        // A script line cannot hold a double quote (they group words), so the screen's quotes
        // around labels and texts are left out of the comparison.
        expected         = Joined(a, 2);
        // Taken fresh at the moment of the check, with the layout updated. Line breaks inside a
        // text appear as a backslash and an n, and the searched text has to be written that way
        // too.
        std::string seen = ScreenText();
        seen.erase(std::remove(seen.begin(), seen.end(), '"'), seen.end());
        const bool has = seen.find(expected) != std::string::npos;
        said           = "screen " + a[1] + " " + Quoted(expected);
        // One comparison serves both words: has passes when the text was found, lacks when it was
        // not. Holds is not involved, as there is no op here.
        return has == (a[1] == "has");
    } else {
        Error(usage);
        return std::nullopt;
    }
    std::string error;
    const bool  pass = Holds(actual, op, expected, error);
    if (!error.empty()) {
        Error(error);
        return std::nullopt;
    }
    said = subject + " " + op + " " + expected + " (found " + actual + ")";
    return pass;
}

void Console::Check(const Args& a) {
    std::string               said;
    // Leaves out the word check itself, which the dispatch guarantees is there. The rest has the
    // same form as the words after until, so both go through Evaluate.
    const std::optional<bool> pass = Evaluate(Args(a.begin() + 1, a.end()), said);
    // A check that cannot be evaluated counts as failed as well, on top of the error Evaluate has
    // reported, so a misspelt check cannot pass unnoticed.
    if (!pass) {
        ++failedChecks_;
        return;
    }
    if (!*pass) ++failedChecks_;
    out_ << "check " << (*pass ? "passed" : "FAILED") << ": " << said << "\n";
}

// --- Blocks ------------------------------------------------------------------------------------

bool Console::Collect(const std::string& line) {
    const Args a = Split(line);
    if (!a.empty() && a[0] == "repeat") ++block_.depth;
    // Only an end line lowers the depth, since the tests before it stop the others. With repeat,
    // repeat, end, end the depth goes 1, 2, 1, 0: the inner pair is stored as text and opens a
    // block of its own when the outer one runs.
    if (!a.empty() && a[0] == "end" && --block_.depth == 0) {
        // The block is moved out and the member reset before running. With the depth still above
        // zero Execute would collect the lines again instead of running them, and an inner repeat
        // needs the member for itself.
        Block block = std::move(block_);
        block_      = {};
        return RunBlock(block);
    }
    block_.lines.push_back(line);
    return true;
}

// Runs a finished block and returns false only if one of its lines ended the session. A bad header
// is an error but returns true, so the script continues after the block.
bool Console::RunBlock(const Block& block) {
    // "repeat <n> [until <check>]"
    const Args a      = Split(block.header);
    int        passes = 0;
    // The word in third place must be until, with at least two words after it. Evaluate then
    // decides whether they form a check.
    if (a.size() < 2 || !numbers::ReadWhole(a[1], 1, kMaxPasses, passes) ||
        (a.size() > 2 && (a[2] != "until" || a.size() < 5))) {
        Error(
            fmt::format("repeat takes <passes 1..{}> [until <what check takes>], then lines, "
                        "then end",
                        kMaxPasses));
        return true;
    }
    // The minimum keeps the start inside the list: repeat 3 has two words, so the range is empty
    // and there is no condition. For repeat 5 until scene is Menu it holds scene is Menu.
    const Args until(a.begin() + std::min<size_t>(a.size(), 3), a.end());
    for (int pass = 0; pass < passes; ++pass) {
        // Tested before every pass, so a condition that already holds runs nothing and reports 0
        // passes. It is not tested again after the last pass.
        if (!until.empty()) {
            std::string               said;
            const std::optional<bool> held = Evaluate(until, said);
            // Evaluate has already reported the error, and repeating it on each pass would add
            // nothing, so the block stops.
            if (!held) return true;
            // A condition that does not hold yet is the normal case here and is not counted as a
            // failed check.
            if (*held) {
                out_ << fmt::format("repeat: until {} held after {} passes\n", said, pass);
                return true;
            }
        }
        // Execute sees no open block now, so the lines run as if typed. A line that reports an
        // error does not stop the pass; only a false result does, and it travels up through
        // Collect to end Run.
        for (const std::string& line : block.lines)
            if (!Execute(line)) return false;
    }
    // Printed when all passes ran without the condition being seen to hold. That is no error, so a
    // script that needs the condition has to check it after the block. Without until the block
    // ends silently.
    if (!until.empty()) out_ << fmt::format("repeat: {} passes done\n", passes);
    return true;
}
