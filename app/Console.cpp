#include "Console.h"

#include <fmt/format.h>

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Splits on spaces; "double quotes" keep spaces inside one word.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::string              word;
    bool                     quoted = false, any = false;
    for (char c : line) {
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
    if (any) words.push_back(word);
    return words;
}

bool ParseFloat(const std::string& s, float& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// An active object by name or path, or an inactive one by its full path from a root.
Ref<GameObject> FindObject(const std::string& name) {
    if (Ref<GameObject> go = GameObject::Find(name)) return go;
    Ref<GameObject> found;
    engine::detail::ForEachObject(true, [&](GameObject& g) {
        if (g.name == name) found = Ref<GameObject>(&g);
        return !found;
    });
    return found;
}

}  // namespace

void Console::Error(const std::string& what) {
    ++errors_;
    out_ << "error: " << what << "\n";
}

bool Console::Execute(const std::string& raw) {
    std::string line = raw;
    if (auto hash = line.find('#'); hash == 0) return true;
    const Args a = Split(line);
    if (a.empty()) return true;
    const std::string& cmd = a[0];
    try {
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
        else if (cmd == "time")
            Time(a);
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
    out_.flush();
    return !Engine::QuitRequested();
}

void Console::Run(std::istream& in, bool interactive) {
    std::string line;
    for (;;) {
        if (interactive) out_ << "> " << std::flush;
        if (!std::getline(in, line)) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!Execute(line)) break;
    }
}

void Console::Help() {
    out_ << "commands:\n"
            "  objects [filter]              active objects with their components (ls)\n"
            "  inspect <object> [component]  the fields of an object's components\n"
            "  set <object> <component> <field> <value>\n"
            "  step [frames]                 run frames (1 by default)\n"
            "  run <seconds>                 run frames for that long (wait)\n"
            "  scene [name]                  show the scene and the scene list, or load one\n"
            "  prefs [get|set|delete] ...    show or change preferences:\n"
            "                                prefs set <key> int|float|string <value>\n"
            "  time [scale <s>]              the clock, or set the time scale\n"
            "  log on|off                    the engine log\n"
            "  quit\n";
}

void Console::Objects(const Args& a) {
    const std::string                     filter = a.size() > 1 ? a[1] : "";
    int                                   count  = 0;
    std::function<void(GameObject&, int)> show   = [&](GameObject& g, int depth) {
        if (!g.activeInHierarchy()) return;
        if (filter.empty() || g.name.find(filter) != std::string::npos) {
            std::string comps;
            for (auto& c : g.Components()) {
                if (c->Type().name == "Transform") continue;
                comps += comps.empty() ? "" : ", ";
                comps += c->TypeName();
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
    std::vector<Ref<GameObject>> persistent;
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        if (g.scene() && g.scene() != &SceneManager::GetActiveScene() && !g.GetTransform().Parent())
            persistent.emplace_back(&g);
        return true;
    });
    for (auto& r : persistent) show(*r, 0);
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
        if (a.size() > 2 && c->Type().name != a[2]) continue;
        out_ << "  " << c->TypeName() << (c->IsEnabledSelf() ? "" : " (disabled)") << "\n";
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
    std::string value = a[4];
    for (size_t i = 5; i < a.size(); ++i) value += " " + a[i];
    std::string error;
    if (!engine::detail::FieldFromString(*f, f->address(*c), value, error)) return Error(error);
    out_ << f->name << " = " << engine::detail::FieldToString(*f, f->address(*c)) << "\n";
}

void Console::Step(const Args& a) {
    int frames = 1;
    if (a.size() > 1 && (!ParseInt(a[1], frames) || frames < 0))
        return Error("step takes a number of frames");
    Engine::RunFrames(frames);
    out_ << "frame " << ::Time::frameCount() << ", time " << ::Time::time() << "\n";
}

void Console::RunTime(const Args& a) {
    float seconds = 0;
    if (a.size() != 2 || !ParseFloat(a[1], seconds) || seconds < 0)
        return Error("run takes seconds");
    Engine::RunFor(seconds);
    out_ << "frame " << ::Time::frameCount() << ", time " << ::Time::time() << "\n";
}

void Console::Scene(const Args& a) {
    if (a.size() == 1) {
        out_ << "scene: " << SceneManager::GetActiveScene().name() << "\n";
        for (const std::string& n : SceneManager::SceneNames()) out_ << "  " << n << "\n";
        return;
    }
    std::string name = a[1];
    for (size_t i = 2; i < a.size(); ++i) name += " " + a[i];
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
    if (verb == "get" && a.size() == 3) {
        std::string type, text;
        if (!PlayerPrefs::Describe(a[2], type, text)) return Error("no preference '" + a[2] + "'");
        out_ << a[2] << " (" << type << ") = " << text << "\n";
    } else if (verb == "delete" && a.size() == 3) {
        PlayerPrefs::DeleteKey(a[2]);
        PlayerPrefs::Save();
    } else if (verb == "set" && a.size() >= 5) {
        const std::string& key   = a[2];
        const std::string& type  = a[3];
        std::string        value = a[4];
        for (size_t i = 5; i < a.size(); ++i) value += " " + a[i];
        if (type == "int") {
            int v = 0;
            if (!ParseInt(value, v)) return Error("not a whole number: " + value);
            PlayerPrefs::SetInt(key, v);
        } else if (type == "float") {
            float v = 0;
            if (!ParseFloat(value, v)) return Error("not a number: " + value);
            PlayerPrefs::SetFloat(key, v);
        } else if (type == "string") {
            PlayerPrefs::SetString(key, value);
        } else {
            return Error("the type is int, float or string");
        }
        PlayerPrefs::Save();
    } else {
        Error("prefs takes: get <key> | set <key> int|float|string <value> | delete <key>");
    }
}

void Console::Time(const Args& a) {
    if (a.size() == 3 && a[1] == "scale") {
        float s = 0;
        if (!ParseFloat(a[2], s)) return Error("time scale takes a number");
        ::Time::SetTimeScale(s);
    } else if (a.size() != 1) {
        return Error("time takes nothing or: scale <s>");
    }
    out_ << fmt::format("frame {} time {} unscaled {} scale {} since load {}\n",
                        ::Time::frameCount(), ::Time::time(), ::Time::unscaledTime(),
                        ::Time::timeScale(), ::Time::timeSinceLevelLoad());
}
