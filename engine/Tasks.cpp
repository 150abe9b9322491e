#include "engine/Tasks.h"

#include <algorithm>
#include <iterator>

namespace {

// Each demonstration's prompt says in a sentence what it does; its tool tip is its name.
constexpr Task kTasks[] = {
    { .command = ID_TASK_RANDOM_TEST,
        .idName = "ID_TASK_RANDOM_TEST",
        .runName = "random",
        .help = "test the distribution of random numbers",
        .prompt = "抽取 10000 个随机数，统计它们在 200 个区间中的分布\n测试随机数分布",
        .handler = &CDapplixDoc::OnTaskRandomTest },
    { .command = ID_TASK_LASVEGAS,
        .idName = "ID_TASK_LASVEGAS",
        .runName = "lasvegas",
        .help = "Las Vegas algorithm colouring",
        .prompt = "用两种颜色随机为 10×10 网格着色，直到没有一行同色，重复 10000 次\n拉斯维加斯算法着色",
        .handler = &CDapplixDoc::OnTaskLasVegas },
};

} // namespace

std::span<const Task> Tasks()
{
    return kTasks;
}

const Task* TaskByRunName(std::string_view name)
{
    const auto task
        = std::ranges::find_if(kTasks, [name](const Task& t) { return !name.empty() && t.runName == name; });
    return task == std::end(kTasks) ? nullptr : task;
}
