/*
 * Lets tests work on the real disk and environment and undo it in destructors, so the order of
 * declaration decides the order of clean-up. Files are laid down and listed with the standard
 * library alone, which keeps the checks independent of the code under test. State that was derived
 * from a variable has to be reset by the test itself.
 */
#pragma once
// Shared by the io tests: a unique temporary folder removed at the end, plain file writing, and
// environment variables restored at the end.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "io-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so path_ is taken from the string after the
        // call.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports instead of throwing, as an exception leaving a
        // destructor ends the program.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&)            = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path        operator/(const std::filesystem::path& rest) const {
               return path_ / rest;
    }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text can be read back on
    // return.
    std::ofstream(file, std::ios::binary) << text;
}

inline std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(e.path(), folder).string());
    }
    // Directory iteration has no fixed order; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Sets or clears environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
  public:
    ~ScopedEnv() {
        // Newest first: after an unset name was set to a and then to b, undoing restores a and
        // then unsets it.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
    }
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = ::getenv(name);
        // Copied before Apply, since setenv may invalidate the pointer from getenv. nullopt keeps
        // unset apart from empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

  private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
