/*
 * Overrides a process environment variable while an object lives and puts back its earlier value,
 * or its absence, at the end.
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// Sets or clears an environment variable for one test.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }
    ~EnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, so the text must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};
