#include "platform/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform
{

namespace
{

struct Queue
{
    std::mutex mutex;
    std::vector<std::function<void()>> waiting;
    std::vector<std::function<void()>> running; // kept between drains so draining does not allocate
};

Queue& TheQueue()
{
    static Queue q;
    return q;
}

std::atomic<bool> gMainSet{false};
std::thread::id gMainId;

} // namespace

void MainThread::Post(std::function<void()> aWork)
{
    if (!aWork)
        return;
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.waiting.push_back(std::move(aWork));
}

int MainThread::Drain()
{
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.waiting.empty())
            return 0;
        q.running.swap(q.waiting);
    }
    // Work posted by these callbacks lands in `waiting` and runs on the next drain.
    int n = 0;
    for (auto& work : q.running)
    {
        work();
        ++n;
    }
    q.running.clear();
    return n;
}

size_t MainThread::Pending()
{
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.waiting.size();
}

bool MainThread::IsMainThread()
{
    return gMainSet.load() && std::this_thread::get_id() == gMainId;
}

void MainThread::MarkCurrentThreadAsMain()
{
    gMainId = std::this_thread::get_id();
    gMainSet.store(true);
}

} // namespace platform
