/*
 * Carries out a parsed command line on one new document and its view, without a window. The steps
 * run in order: a command goes through the view as a menu choice would, and an export draws the
 * view as it stands at that moment. The document's clock is replaced, so that each reading is
 * recorded and can be fixed by --seed. The recorded seeds end up in the JSON, which is written
 * last and only if every step succeeded.
 */
#include "shell/HeadlessRun.h"

#include "engine/CDapplixDoc.h"
#include "engine/Statistics.h"
#include "platform/gdi/QtString.h"
#include "render/CDapplixView.h"
#include "shell/PictureExport.h"
#include "shell/Version.h"

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <memory>
#include <ostream>

namespace {

std::string JsonString(const CString& text)
{
    std::string json = "\"";
    for (const char c : ToQString(text).toStdString()) {
        // The text is UTF-8 here, and bytes from 0x80 up belong to longer characters. As plain
        // char they may be negative and would pass for control characters below 0x20; the unsigned
        // copy prevents that, and they are written as they are.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            json += "\\u00";
            json += hex[byte >> 4];
            json += hex[byte & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

template <typename Range>
std::string JsonArray(const Range& values)
{
    std::string json = "[";
    for (const auto& value : values) {
        if (json.size() > 1)
            json += ',';
        json += std::to_string(value);
    }
    return json + "]";
}

// Shortest text that reads back as the same double, in the C locale.
std::string JsonNumber(double value)
{
    std::array<char, 32> text;
    return { text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr };
}

std::string JsonStatistics(const CDapplixDoc& document)
{
    if (document.m_nMode == MODE_DISTRIBUTION) {
        const DistributionStatistics s = DistributionStatisticsOf(document.m_nData);
        return "{\"chiSquare\":" + JsonNumber(s.chiSquare) + ",\"degreesOfFreedom\":" + JsonNumber(s.degreesOfFreedom)
            + ",\"pValue\":" + JsonNumber(s.pValue) + ",\"expectedPerBucket\":" + JsonNumber(s.expectedPerBucket) + "}";
    }
    // The average over the run is worked out from the total alone, which the document keeps at
    // kTotalIndex of the same array that holds its other results.
    if (document.m_nMode == MODE_COLORING) {
        const LasVegasStatistics s = LasVegasStatisticsOf(document.m_nData[CDapplixDoc::kTotalIndex]);
        return "{\"averageAttempts\":" + JsonNumber(s.averageAttempts)
            + ",\"expectedAttempts\":" + JsonNumber(s.expectedAttempts)
            + ",\"standardError\":" + JsonNumber(s.standardError) + ",\"z\":" + JsonNumber(s.z) + "}";
    }
    return "{}";
}

void WriteJson(const CDapplixDoc& document, const std::vector<std::uint64_t>& seeds, std::ostream& out)
{
    out << "{\"mode\":" << document.m_nMode << ",\"caption\":" << JsonString(document.m_strCaption)
        << ",\"maxCount\":" << document.m_nMaxCount << ",\"data\":" << JsonArray(document.m_nData)
        << ",\"seeds\":" << JsonArray(seeds) << ",\"statistics\":" << JsonStatistics(document) << "}\n";
}

} // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.help) {
        out << HeadlessUsage();
        return 0;
    }
    if (options.version) {
        out << "Dapplix " << kVersionText << "\n";
        return 0;
    }

    // Declared before the document because the clock function refers to it: locals are destroyed
    // in reverse order, so the list outlives the document.
    std::vector<std::uint64_t> seeds;
    CDapplixDoc document;
    document.SetClock([&] {
        // With a seed given, each reading returns that same number; otherwise it is the time in
        // whole seconds. Either way the value is stored before it is returned, so the JSON lists
        // one entry per reading.
        seeds.push_back(options.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
        return seeds.back();
    });
    document.OnNewDocument();
    // Commands take the menu's route: the view first, then its document.
    CDapplixView view;
    document.AddView(&view);
    // One GUI application serves every export of the run.
    const std::unique_ptr<QGuiApplication> app
        = std::ranges::any_of(options.steps, &HeadlessStep::IsExport) ? EnsureGuiApplication() : nullptr;
    for (const HeadlessStep& step : options.steps) {
        if (step.IsExport()) {
            const std::string error
                = ExportPicture(view, step.exportPath, options.width, options.height, options.scale);
            // The first failing step ends the run with no JSON, but pictures written by earlier
            // steps stay on disk. A failed export gives status 2, a command that nothing handles
            // gives 1.
            if (!error.empty()) {
                err << "dapplix: " << error << "\n";
                return 2;
            }
        } else if (!view.OnCmdMsg(step.command, CN_COMMAND, nullptr, nullptr)) {
            err << "dapplix: command " << step.command << " has no handler\n";
            return 1;
        }
    }
    if (options.json)
        WriteJson(document, seeds, out);
    return 0;
}

int RunHeadlessCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const HeadlessParse parse = ParseHeadlessOptions(args);
    if (!parse.error.empty()) {
        err << "dapplix: " << parse.error << "\n";
        return 2;
    }
    const int status = RunHeadless(parse.options, out, err);
    // Output is buffered, so a full disk or closed pipe may show only at the flush. errno is
    // cleared first, so that an old value is not printed as the reason; if it is still 0
    // afterwards, the message gives no reason. A failed write replaces the status of the run
    // itself.
    errno = 0;
    out.flush();
    if (!out) {
        const std::string reason = errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
        err << "dapplix: cannot write to standard output" << reason << "\n";
        return 2;
    }
    return status;
}
