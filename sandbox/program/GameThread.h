// The game thread: a queue of tasks that one thread runs in order, as the game's
// own thread runs its ticks. A caller on another thread hands its task over and
// waits, so the host's calls stay synchronous; posted tasks run after the task
// running now. With no thread of its own, the caller's thread runs the tasks.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sandbox {

class GameThread {
public:
    explicit GameThread(bool ownThread);
    ~GameThread(); // drops the tasks still queued, then ends the thread
    GameThread(const GameThread&) = delete;
    GameThread& operator=(const GameThread&) = delete;

    // Runs the task on the game thread and returns once it and every task posted
    // meanwhile have run. On the game thread itself, runs it at once.
    void run(const std::function<void()>& task);
    // Queues the task to run after the task running now; returns at once.
    void post(std::function<void()> task);
    // The thread running the tasks: the game thread's, or, with no thread of its
    // own, the caller's while it runs them (none otherwise).
    std::thread::id id() const;

private:
    void loop();
    // Runs queued tasks until none is left; `lock` is held between them.
    void drain(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool stopping = false;
    std::thread::id runner;
    std::thread thread;
};

} // namespace sandbox
