// The driver's document; see fax_document.h.
#include "qvfax/print/fax_document.h"

#include <iostream>

#include "qvfax/print/print_job.h"

namespace qvfax {

namespace {

int positiveSetting(Host& host, const char* key, int defaultValue) {
    const auto value = static_cast<INT>(host.settings().integer(key, defaultValue));
    if (value <= 0) {
        throw UserError(std::string("the setting ") + key + " is " + std::to_string(value) +
                        "; it takes a whole number above 0 (qvfax settings set " + key + " ...)");
    }
    return value;
}

} // namespace

render::DocumentOptions documentOptions(Host& host, const std::string& encoding) {
    render::DocumentOptions options;
    options.encoding = encoding;
    if (const std::optional<std::string> paper = host.settings().text(PageSizeSetting, 16)) {
        const std::optional<render::PaperSize> size = render::paperSizeNamed(*paper);
        if (!size) {
            throw UserError(std::string("the setting ") + PageSizeSetting + " is \"" + *paper +
                            "\"; it takes A4 or Letter");
        }
        options.paper = *size;
    }
    options.limits.pages = positiveSetting(host, MaxFaxPagesSetting, options.limits.pages);
    options.limits.bytes =
        static_cast<std::uint64_t>(positiveSetting(host, MaxDocumentMBSetting,
                                                   static_cast<int>(options.limits.bytes >> 20)))
        << 20;
    return options;
}

std::string shownFileName(const std::string& file) {
    return file == StandardStream ? "standard input" : file;
}

UserError documentRefusal(const std::string& file, const render::RenderError& error) {
    std::string advice;
    switch (error.reason()) {
    case render::RenderError::Reason::NotInEncoding:
        advice = "; name its encoding with --encoding (the ANSI code page: --encoding CP1252), "
                 "or send its bytes as they are with --raw";
        break;
    case render::RenderError::Reason::TooManyPages:
        advice = std::string(" (setting ") + MaxFaxPagesSetting + ")";
        break;
    case render::RenderError::Reason::TooLarge:
        advice = std::string(" (setting ") + MaxDocumentMBSetting + ")";
        break;
    case render::RenderError::Reason::Unreadable:
        if (std::string_view(error.what()).starts_with("the document is not text")) {
            advice = "; --raw sends its bytes as they are";
        }
        break;
    }
    return UserError("cannot fax " + shownFileName(file) + ": " + error.what() + advice);
}

DriverDocument driverDocument(Host& host, const PrintJobOptions& options) {
    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{StandardStream} : options.files;
    if (options.raw || options.driverKind() == DriverKind::Universal) {
        DriverDocument document;
        for (const std::string& file : files) {
            document.bytes += readInputFile(file);
        }
        return document;
    }
    render::PostScriptPages pages(documentOptions(host, options.encoding));
    // The limits are reached in one file or another; the last one added is
    // the one that passed them.
    std::string current;
    try {
        for (const std::string& file : files) {
            current = file;
            pages.add(readInputFile(file));
        }
        render::RenderedDocument rendered = pages.finish();
        if (rendered.missingGlyphs > 0) {
            const bool one = rendered.missingGlyphs == 1;
            std::cerr << "qvfax: warning: " << rendered.missingGlyphs
                      << (one ? " character has" : " characters have")
                      << " no font on this computer and "
                      << (one ? "shows as a box" : "show as boxes") << " on the fax\n";
        }
        return {std::move(rendered.postScript), rendered.pages};
    } catch (const render::RenderError& error) {
        throw documentRefusal(current, error);
    }
}

std::string ofPages(std::optional<int> pages) {
    if (!pages) {
        return "";
    }
    return " of " + std::to_string(*pages) + (*pages == 1 ? " page" : " pages");
}

} // namespace qvfax
