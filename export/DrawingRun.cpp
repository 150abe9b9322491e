#include "export/DrawingRun.h"

#include "cli/HeadlessOptions.h"
#include "cli/RunSteps.h"
#include "export/PictureExport.h"
#include "render/CDapplixView.h"

#include <QGuiApplication>

#include <memory>
#include <ostream>

namespace {

// A run whose exports draw its document through a view, as the window would show it.
class DrawingRun : public SeedRun {
public:
    explicit DrawingRun(const HeadlessOptions& options) :
        SeedRun(options, [this, &options](const std::string& path) {
            return ExportPicture(m_view, path, options.width, options.height, options.scale);
        })
    {
        Document().AddView(&m_view);
    }

private:
    CDapplixView m_view;
};

} // namespace

int RunDrawing(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
{
    // One GUI application serves every export of the run.
    const std::unique_ptr<QGuiApplication> app = DrawsNothing(options) ? nullptr : EnsureGuiApplication();
    return RunSteps(
        options, [&options] { return std::make_unique<DrawingRun>(options); }, out, err);
}
