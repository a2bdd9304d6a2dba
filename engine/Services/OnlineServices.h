#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Mirefold::Engine {

class Engine;

/// The online-services platform the game signs in to at start, in an environment ("production").
/// Its start-up is asynchronous: `Initialize` returns at once and the callback comes later, on the
/// frame thread.
class OnlineServices {
public:
    struct InitializationOptions {
        std::string environmentName;
    };
    /// Called once per `Initialize`: an empty text on success, else why the start-up failed.
    using Completion = std::function<void(const std::string& error)>;

    virtual ~OnlineServices() = default;

    /// Starts the platform with `options`; `completion` runs once it has started or failed.
    virtual void Initialize(const InitializationOptions& options, Completion completion) = 0;
    /// Whether a start-up has completed successfully.
    virtual bool IsInitialized() const = 0;
    /// The environment of the last `Initialize`.
    virtual const std::string& GetEnvironmentName() const = 0;
};

/// The desktop build's platform: nothing to sign in to, so a start-up succeeds in the frame after
/// it was asked for (or fails with `failure`, when set, to try the game's failure path). The
/// completion is delivered from the frame loop's coroutine stage of the engine it was made with,
/// which must outlive it.
class LocalOnlineServices final : public OnlineServices {
public:
    explicit LocalOnlineServices(Engine& engine);
    ~LocalOnlineServices() override;
    LocalOnlineServices(const LocalOnlineServices&) = delete;
    LocalOnlineServices& operator=(const LocalOnlineServices&) = delete;

    /// Non-empty: every start-up fails with this text.
    std::string failure;

    void Initialize(const InitializationOptions& options, Completion completion) override;
    bool IsInitialized() const override { return _initialized; }
    const std::string& GetEnvironmentName() const override { return _environment; }
    /// Start-ups asked for so far.
    int GetInitializeCount() const { return _initializeCount; }

private:
    Engine& _engine;
    std::string _environment;
    bool _initialized = false;
    int _initializeCount = 0;
    /// Shared with the pending completion, which goes quiet once this object is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirefold::Engine
