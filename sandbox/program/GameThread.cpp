// The game thread's queue.
#include "sandbox/program/GameThread.h"

#include <utility>

namespace sandbox {

// Runs tasks one at a time, on an owned thread or on the caller's. The mutex guards the queue and
// flags but is released while a task runs, so tasks can post more. One condition variable signals
// start, new work, completion and stopping.
GameThread::GameThread(bool ownThread) {
    if (ownThread) {
        thread = std::thread([this] { loop(); });
        std::unique_lock<std::mutex> lock(mutex);
        // Waits until the loop has set runner, so id() is valid once construction ends.
        changed.wait(lock, [this] { return runner != std::thread::id(); });
    }
}

GameThread::~GameThread() {
    if (thread.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        changed.notify_all();
        thread.join();
    }
}

std::thread::id GameThread::id() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return runner;
}

void GameThread::run(const std::function<void()>& task) {
    std::unique_lock<std::mutex> lock(mutex);
    // Queueing here would deadlock: the game thread would wait for itself.
    if (runner == std::this_thread::get_id()) {
        lock.unlock();
        task();
        return;
    }
    if (!thread.joinable()) {
        // No thread of its own: this caller is the game thread until its task and
        // what it posted have run.
        runner = std::this_thread::get_id();
        // Goes ahead of tasks posted earlier, which drain runs afterwards.
        queue.push_front(task);
        drain(lock);
        runner = std::thread::id();
        return;
    }
    bool done = false;
    queue.push_back([&task, &done, this] {
        task();
        const std::lock_guard<std::mutex> doneLock(mutex);
        done = true;
    });
    changed.notify_all();
    // An empty queue is not enough: the last task taken from it may still be running, which busy
    // shows.
    changed.wait(lock, [&] { return done && queue.empty() && !busy; });
}

void GameThread::post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(std::move(task));
    }
    changed.notify_all();
}

void GameThread::drain(std::unique_lock<std::mutex>& lock) {
    while (!queue.empty()) {
        const std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        task();
        lock.lock();
        busy = false;
    }
    // Wakes callers in run, whose condition can hold only now.
    changed.notify_all();
}

void GameThread::loop() {
    std::unique_lock<std::mutex> lock(mutex);
    runner = std::this_thread::get_id();
    changed.notify_all();
    while (true) {
        changed.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) {
            return;
        }
        drain(lock);
    }
}

} // namespace sandbox
