#include "Simulation/PlayerPool.h"

#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "Simulation/SimulatedPlayer.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace Mirefold::Kavo2::Simulation {

namespace {

// Messages from a worker: a tag byte, then its payload.
constexpr char RecordTag = 'R';  // a RunRecord, byte for byte
constexpr char ErrorTag = 'E';   // a 32-bit length, then the text
constexpr char DoneTag = 'D';    // the player was played to the end

/// Buffers a worker's messages and writes them to its pipe in large blocks.
class PipeWriter {
public:
    explicit PipeWriter(int fd) : _fd(fd) { _buffer.reserve(Capacity); }

    void Record(const RunRecord& record) {
        Put(&RecordTag, 1);
        Put(&record, sizeof record);
    }
    void Error(const std::string& text) {
        const auto length = static_cast<std::uint32_t>(text.size());
        Put(&ErrorTag, 1);
        Put(&length, sizeof length);
        Put(text.data(), text.size());
    }
    void Done() { Put(&DoneTag, 1); }

    /// False when the parent stopped reading.
    bool Flush() {
        std::size_t written = 0;
        while (written < _buffer.size()) {
            const ssize_t n = ::write(_fd, _buffer.data() + written, _buffer.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            written += static_cast<std::size_t>(n);
        }
        _buffer.clear();
        return true;
    }

private:
    static constexpr std::size_t Capacity = 1 << 16;

    void Put(const void* data, std::size_t size) {
        if (_buffer.size() + size > Capacity) Flush();
        const auto* bytes = static_cast<const char*>(data);
        _buffer.insert(_buffer.end(), bytes, bytes + size);
    }

    int _fd;
    std::vector<char> _buffer;
};

/// Sends what is left, closes the pipe and ends the process at once: no exit handlers or static
/// destructors (they belong to the parent's copy of the program), and no tear-down of the engine or
/// the records, which would only keep the pipe open and delay the next worker.
[[noreturn]] void EndWorker(PipeWriter& writer, int fd) {
    writer.Flush();
    ::close(fd);
    ::_exit(0);
}

/// The worker process: its own engine and event bus, one player, its records through the pipe.
[[noreturn]] void RunWorker(const PlayerPool::Settings& settings, int player, int fd) {
    PipeWriter writer(fd);
    {
        try {
            Engine::Engine engine;
            Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
            SimulatedPlayer::Settings playerSettings;
            playerSettings.dataFolder = PlayerPool::GetPlayerFolder(settings.dataRoot, player);
            playerSettings.startSave = settings.startSave;
            playerSettings.seed = SimulatedPlayer::GetPlayerSeed(settings.seed, player);
            playerSettings.player = player;
            playerSettings.runs = settings.runs;
            playerSettings.log = settings.log;
            playerSettings.saveAtEnd = settings.saveAtEnd;
            const std::string error = SimulatedPlayer::Play(
                playerSettings, [&](const RunRecord& record) { writer.Record(record); });
            if (error.empty()) {
                writer.Done();
            } else {
                writer.Error(error);
            }
            EndWorker(writer, fd);
        } catch (const std::exception& error) {
            writer.Error(std::string("the simulation failed: ") + error.what());
        }
    }
    EndWorker(writer, fd);
}

/// Loads the start save (or a new game) once in this process, playing no run: every settings record
/// the saved records read is then in memory, and each worker finds it there (shared copy-on-write)
/// instead of reading the content again; a start save that cannot be used is found before any
/// worker starts. Returns why the save cannot be used, empty when it can.
std::string WarmUp(const PlayerPool::Settings& settings, const std::filesystem::path& folder) {
    std::string problem;
    {
        Engine::Engine engine;
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        SimulatedPlayer::Settings player;
        player.dataFolder = folder;
        player.startSave = settings.startSave;
        player.saveAtEnd = false;
        problem = SimulatedPlayer::Play(player, {});
        Meta::SaveLoadManager::ResetForTests();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return problem;
}

struct Worker {
    int player = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;
    bool done = false;
    std::string error;
};

/// Takes every complete message off the front of `worker.pending`.
void Parse(Worker& worker, std::vector<RunRecord>& runs) {
    std::size_t at = 0;
    const std::string& data = worker.pending;
    while (at < data.size()) {
        const char tag = data[at];
        if (tag == RecordTag) {
            if (data.size() - at < 1 + sizeof(RunRecord)) break;
            RunRecord record;
            std::memcpy(&record, data.data() + at + 1, sizeof record);
            runs.push_back(record);
            at += 1 + sizeof record;
        } else if (tag == ErrorTag) {
            std::uint32_t length = 0;
            if (data.size() - at < 1 + sizeof length) break;
            std::memcpy(&length, data.data() + at + 1, sizeof length);
            if (data.size() - at < 1 + sizeof length + length) break;
            worker.error.assign(data, at + 1 + sizeof length, length);
            at += 1 + sizeof length + length;
        } else if (tag == DoneTag) {
            worker.done = true;
            at += 1;
        } else {
            worker.error = "the worker sent an unreadable message";
            at = data.size();
        }
    }
    worker.pending.erase(0, at);
}

std::string DescribeExit(int status) {
    if (WIFSIGNALED(status)) return "it was stopped by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "it exited with code " + std::to_string(WEXITSTATUS(status));
    return "it stopped";
}

}  // namespace

std::filesystem::path PlayerPool::GetPlayerFolder(const std::filesystem::path& root, int player) {
    char name[32];
    std::snprintf(name, sizeof name, "player_%04d", player);
    return root / name;
}

PlayerPool::Result PlayerPool::Run(const Settings& settings) {
    if (Engine::Engine::TryCurrent() != nullptr) {
        throw std::logic_error("PlayerPool::Run needs a process without an engine context");
    }
    Result result;
    const int players = std::max(settings.players, 0);
    const int threads = std::max(settings.threads, 1);
    result.players.resize(static_cast<std::size_t>(players));
    std::vector<std::string> errors(static_cast<std::size_t>(players));

    if (players > 0) {
        result.error = WarmUp(settings, settings.dataRoot / "warm-up");
        if (!result.error.empty()) return result;
    }
    std::fflush(nullptr);           // a worker must not inherit and repeat buffered output
    std::map<int, Worker> running;  // by file descriptor
    std::vector<pid_t> exiting;     // finished workers not yet reaped
    int next = 0;
    // Once a player has failed, the group's figures are void: no further worker is started.
    bool failed = false;
    std::vector<char> chunk(1 << 16);
    while (next < players || !running.empty()) {
        while (next < players && static_cast<int>(running.size()) < threads && !failed) {
            int fds[2];
            if (::pipe(fds) != 0) {
                result.error = std::string("cannot start a worker: ") + std::strerror(errno);
                failed = true;
                break;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                result.error = std::string("cannot start a worker: ") + std::strerror(errno);
                failed = true;
                break;
            }
            if (pid == 0) {
                ::close(fds[0]);
                for (const auto& [fd, worker] : running) ::close(fd);
                RunWorker(settings, next, fds[1]);
            }
            ::close(fds[1]);
            Worker worker;
            worker.player = next;
            worker.pid = pid;
            worker.fd = fds[0];
            running.emplace(fds[0], std::move(worker));
            ++next;
        }
        // Reap what has already ended, without waiting.
        std::erase_if(exiting, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        if (running.empty()) break;

        std::vector<pollfd> polls;
        for (const auto& [fd, worker] : running) polls.push_back(pollfd{fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("waiting for the workers failed: ") + std::strerror(errno));
        }
        for (const pollfd& entry : polls) {
            if (entry.revents == 0) continue;
            Worker& worker = running.at(entry.fd);
            const ssize_t n = ::read(entry.fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                worker.pending.append(chunk.data(), static_cast<std::size_t>(n));
                Parse(worker, result.players[static_cast<std::size_t>(worker.player)]);
                continue;
            }
            // The worker closed its end: it has finished, one way or another. One that said so is
            // reaped later, so the next worker need not wait for its process to be torn down.
            ::close(entry.fd);
            std::string& error = errors[static_cast<std::size_t>(worker.player)];
            if (!worker.error.empty()) {
                error = worker.error;
                exiting.push_back(worker.pid);
            } else if (worker.done) {
                exiting.push_back(worker.pid);
            } else {
                int status = 0;
                while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
                }
                error = "the worker of player " + std::to_string(worker.player) +
                        " did not finish: " + DescribeExit(status);
            }
            failed = failed || !error.empty();
            running.erase(entry.fd);
        }
    }
    for (const pid_t pid : exiting) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (result.error.empty()) {
        for (int player = 0; player < players; ++player) {
            if (!errors[static_cast<std::size_t>(player)].empty()) {
                result.error = errors[static_cast<std::size_t>(player)];
                break;
            }
        }
    }
    return result;
}

}  // namespace Mirefold::Kavo2::Simulation
