#include "engine/Tasks.h"

#include <algorithm>
#include <iterator>

namespace {

// While either demonstration's menu item is highlighted the message pane stays empty.
constexpr Task kTasks[] = {
    { .command = ID_TASK_RANDOM_TEST,
        .idName = "ID_TASK_RANDOM_TEST",
        .runName = "random",
        .help = "test the distribution of random numbers",
        .prompt = "",
        .handler = &CDapplixDoc::OnTaskRandomTest },
    { .command = ID_TASK_LASVEGAS,
        .idName = "ID_TASK_LASVEGAS",
        .runName = "lasvegas",
        .help = "Las Vegas algorithm colouring",
        .prompt = "",
        .handler = &CDapplixDoc::OnTaskLasVegas },
    // The command line summarises any range with --summary, so this one has no --run name.
    { .command = ID_TASK_WHOLE_PERIOD,
        .idName = "ID_TASK_WHOLE_PERIOD",
        .runName = "",
        .help = "",
        .prompt = "从每一个起始状态测试两个演示，并显示整体检验结果（按Esc键取消）\n测试整个周期",
        .handler = nullptr },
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
