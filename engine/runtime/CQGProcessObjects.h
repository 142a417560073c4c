#pragma once
// The objects that exist once per process, built in one fixed order when the program starts
// and torn down in the reverse order when it ends:
//   the game's player data (player list, high scores, current profile), the application
//   object, the particle state pool, the game's not-found string, the start-up and 3D
//   settings strings, the names and folders, the deferred message queue, the resource name
//   registry, and last the crash reporter.
// The crash reporter thus covers the run from the entry point to its return, but neither the
// application's construction nor its destruction; the application is destroyed after the
// engine's strings and tables and before the game's player data.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQGGameApp;

// One object the game or a later part of the engine adds; either step may be empty.
struct CQGProcessObject {
    std::string name;
    std::function<void()> build;
    std::function<void()> destroy;
};

struct CQGProcessHooks {
    // Built before the application, destroyed after it.
    std::vector<CQGProcessObject> beforeApplication;
    // The application object; it becomes g_app. Deleted through its virtual destructor.
    std::function<CQGGameApp*()> createApplication;
    // Built right after the application, destroyed right before it.
    std::vector<CQGProcessObject> afterApplication;
    // Empty steps install and remove the engine's crash reporter.
    CQGProcessObject crashReporter{"crash reporter", nullptr, nullptr};
};

class CQGProcessObjects {
public:
    explicit CQGProcessObjects(CQGProcessHooks hooks);
    CQGProcessObjects(const CQGProcessObjects&) = delete;
    CQGProcessObjects& operator=(const CQGProcessObjects&) = delete;
    // Destroys everything in the reverse order of building.
    ~CQGProcessObjects();

    CQGGameApp* Application() const { return m_application; }
    // The objects in the order they were built.
    std::vector<std::string> BuiltNames() const;

private:
    void Build(const CQGProcessObject& object);

    CQGGameApp* m_application = nullptr;
    std::vector<CQGProcessObject> m_built;
};
