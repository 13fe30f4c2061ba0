#include "platform/core/MainThread.h"

#include <atomic>
#include <cstddef>
#include <iterator>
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
    std::vector<std::function<void()>> spare; // storage handed back by drains so posting does not allocate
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
    // Each drain runs its own batch, so a callback that drains again (or throws) cannot run one twice.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.waiting.empty())
            return 0;
        batch.swap(q.waiting);
        q.waiting.swap(q.spare);
    }
    std::size_t next = 0;
    // On the way out, also when a callback throws: the callbacks after it run on the next drain, ahead
    // of later posts, and the batch's storage goes back for reuse.
    struct Finish
    {
        Queue& q;
        std::vector<std::function<void()>>& batch;
        std::size_t& next;
        ~Finish()
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (next < batch.size())
                q.waiting.insert(q.waiting.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(next)),
                                 std::make_move_iterator(batch.end()));
            batch.clear();
            if (batch.capacity() > q.spare.capacity())
                q.spare.swap(batch);
        }
    } finish{q, batch, next};
    // Work these callbacks post lands in `waiting` and runs on the next drain.
    while (next < batch.size())
    {
        std::function<void()>& work = batch[next++];
        work();
    }
    return static_cast<int>(next);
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
