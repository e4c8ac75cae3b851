// Documents becoming fax pages, in pages per second: a text of 300 pages
// (the most a user sends at once in the tests of the driver) and a PDF of
// 100 pages made from it, to PostScript and to fax pictures. The baseline,
// measured in the same run, is Ghostscript turning the same PostScript
// into a fax TIFF (tiffg3 at 204 x 196 dpi), the work the fax server does
// after the driver.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include "qvfax/render/render.h"
#include "scratch_folder.h"

namespace {

using namespace qvfax::render;

constexpr int TextPages = 300;
constexpr int PdfPages = 100;

// A letter-like text of `pages` full A4 pages: lines of words, wrapped
// paragraphs, accents and a few other scripts.
std::string textOfPages(int pages) {
    std::string text;
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= 60; ++line) {
            text += line % 10 == 0
                        ? "Grüße, Καλημέρα, Привет, 你好: page " + std::to_string(page) + "\n"
                        : "The parts ship today; the invoice follows by mail, line " +
                              std::to_string(line) + ".\n";
        }
        text += "\f";
    }
    return text;
}

int run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The documents, made once: the text, its PostScript, and a PDF of its
// first pages (by Ghostscript's ps2pdf).
struct Documents {
    ScratchFolder scratch{"render-bench"};
    std::string text = textOfPages(TextPages);
    std::string textPostScript = renderPostScript(text, {}).postScript;
    std::string pdf;
    std::string pdfPostScript;

    Documents() {
        const std::filesystem::path ps = scratch.path() / "pdf.ps";
        writeHostFile(ps, renderPostScript(textOfPages(PdfPages), {}).postScript);
        if (run("ps2pdf '" + ps.string() + "' '" + (scratch.path() / "pdf.pdf").string() + "'") !=
            0) {
            std::fprintf(stderr, "ps2pdf failed\n");
            std::exit(1);
        }
        pdf = readHostFile(scratch.path() / "pdf.pdf");
        pdfPostScript = renderPostScript(pdf, {}).postScript;
    }
};

Documents& documents() {
    static Documents made;
    return made;
}

void countPages(benchmark::State& state, int pages) {
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void TextToPostScript(benchmark::State& state) {
    const std::string& text = documents().text;
    DocumentOptions options;
    options.limits.pages = TextPages;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPostScript(text, options));
    }
    countPages(state, TextPages);
}

void PdfToPostScript(benchmark::State& state) {
    const std::string& pdf = documents().pdf;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderPostScript(pdf, {}));
    }
    countPages(state, PdfPages);
}

void TextToFaxPages(benchmark::State& state) {
    const std::string& text = documents().text;
    DocumentOptions options;
    options.limits.pages = TextPages;
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderFaxPages(text, options,
                       [&bytes](int, const std::string& png) { bytes += png.size(); });
    }
    benchmark::DoNotOptimize(bytes);
    countPages(state, TextPages);
}

// Ghostscript making the fax TIFF of PostScript, as HylaFAX has it made.
void GhostscriptFaxTiff(benchmark::State& state, const std::string& postScript, int pages) {
    const std::filesystem::path& folder = documents().scratch.path();
    const std::filesystem::path in = folder / "job.ps";
    writeHostFile(in, postScript);
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=tiffg3 -r204x196 "
                                "-sPAPERSIZE=a4 -sOutputFile='" +
                                (folder / "fax.tif").string() + "' '" + in.string() + "'";
    for (auto _ : state) {
        if (run(command) != 0) {
            state.SkipWithError("Ghostscript failed");
            break;
        }
    }
    countPages(state, pages);
}

void TextGhostscriptFaxTiff(benchmark::State& state) {
    GhostscriptFaxTiff(state, documents().textPostScript, TextPages);
}

void PdfGhostscriptFaxTiff(benchmark::State& state) {
    GhostscriptFaxTiff(state, documents().pdfPostScript, PdfPages);
}

} // namespace

BENCHMARK(TextToPostScript)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextToFaxPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TextGhostscriptFaxTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdfToPostScript)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdfGhostscriptFaxTiff)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
