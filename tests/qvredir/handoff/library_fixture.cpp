// The library fixture: QVREDIR registered as a built-in module and loaded
// in a fresh workstation, and jobs dispatched through either driver's
// channel into a real spool job whose delivered bytes the test reads.
#include "library_fixture.h"

#include <cstring>

#include "platform/modules.h"
#include "platform/spool.h"
#include "qvredir/qvredir.h"
#include "resources/module_definition.h"
#include "unidrv/unidrv.h"
#include "win/gdi.h"
#include "win/kernel.h"

void LibraryTest::SetUp() {
    platform::ui::installDesktop(&batch);
    platform::modules::registerBuiltin(&QvredirModule);
    library = LoadLibrary("QVREDIR");
    ASSERT_GE(library, 32);
}

void LibraryTest::TearDown() {
    if (library >= 32) {
        FreeLibrary(library);
    }
    if (platform::ui::installedDesktop() == &batch) {
        platform::ui::installDesktop(nullptr);
    }
}

std::string LibraryTest::dispatchAs(const char* callerName, const char* jobName) {
    HPJOB job = OpenJob("LPT1:", jobName, 0);
    EXPECT_GT(job, 0);
    BYTE postScriptDevice[64] = {};
    std::memcpy(postScriptDevice + PostScriptJobHandleOffset, &job, sizeof job);
    UnidrvDevice universalDevice{{'U', 'N', 'I', 'D'}, job};
    const bool postScript = strcasecmp(callerName, PostScriptDriverName) == 0;
    LPVOID device = postScript ? static_cast<LPVOID>(postScriptDevice) : &universalDevice;

    EXPECT_EQ(FAXDISPATCH(callerName, device, jobName, 1), 1);
    EXPECT_GE(CloseJob(job), 0);
    auto delivered = platform::spool::lastDeliveredJob();
    return delivered ? readHostFile(*delivered) : std::string("<no job delivered>");
}

PersonRecord LibraryTest::person(const char* first, const char* last, const char* company,
                                 const char* fax, const char* area, const char* country) {
    PersonRecord record{};
    std::strcpy(record.FirstName, first);
    std::strcpy(record.LastName, last);
    std::strcpy(record.Company, company);
    std::strcpy(record.FaxNumber, fax);
    std::strcpy(record.FaxAreaCode, area);
    std::strcpy(record.FaxCountryCode, country);
    return record;
}

std::string commands(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
            result += '\x1b';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}
