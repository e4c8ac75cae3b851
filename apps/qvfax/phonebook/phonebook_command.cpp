// qvfax phonebook [--book PATH] COMMAND: the phonebook tools. This file
// holds the command group itself and the commands on whole phonebooks:
// create, use (make it the current phonebook) and check.
#include <cctype>
#include <iostream>
#include <memory>

#include "phonebook/current_path.h"
#include "phonebook/file_pair.h"
#include "phonebook_check.h"
#include "platform/dos_namespace.h"
#include "platform/ini_file.h"
#include "platform/session.h"
#include "qvfax/command_line/command_line.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/host/text_conversion.h"
#include "qvfax/phonebook/edit_right.h"
#include "qvfax/phonebook/locked_pair.h"
#include "qvfax/phonebook/phonebook_repair.h"
#include "qvfax/phonebook/phonebook_tools.h"
#include "win/kernel.h"

namespace qvfax {

namespace phonebook {

namespace {

// What the settings that name the current phonebook hold at most.
constexpr std::size_t DirectoryLength = PhoneBookDirectorySize - 1;
constexpr std::size_t NameLength = PhoneBookNameSize - 1;

void create(Host& host, const std::string& bookOption) {
    const std::string path = resolveBookPath(host, bookOption);
    const std::string shown = shownBookPath(bookOption, path);
    if (PhoneBookFilesPresent(path.c_str())) {
        throw UserError("the phonebook " + shown + " exists already; it is left as it is");
    }
    requireEditRight(host, path, shown);
    PhoneBookHandle* book = CreatePhoneBook(path.c_str());
    if (book == nullptr) {
        throw UserError("cannot create the phonebook " + shown + faultReason(PhoneBookOpenFault()));
    }
    ClosePhoneBook(book);
}

// A drive that resolveBookPath mapped for this run is written into
// workstation.ini, so that the settings still lead to the phonebook in
// later runs: the user is told which letter it is.
void keepDriveMapping(char letter) {
    const std::optional<std::filesystem::path> root = platform::driveRoot(letter);
    const std::filesystem::path file = platform::workstationHome() / "workstation.ini";
    platform::IniFile workstation;
    std::string error;
    if (!root || !workstation.load(file, error) ||
        !workstation.set("Drives", std::string(1, letter), root->string()) ||
        !workstation.save(file, error)) {
        throw UserError("cannot map drive " + std::string(1, letter) + ": in " + file.string() +
                        (error.empty() ? "" : ": " + error));
    }
    std::cout << "Drive " << letter << ": is now " << root->string() << " (workstation.ini)\n";
}

// As the addressing dialog's Open: the phonebook becomes the current one of
// the settings. One that does not exist is made only with --create.
void use(Host& host, const std::string& bookPath, bool create) {
    host.ensureSession();
    std::string mappedBefore;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (platform::driveRoot(letter)) {
            mappedBefore += letter;
        }
    }
    const std::string path = resolveBookPath(host, bookPath);
    if (!SettingsHoldPhoneBookPath(path.c_str())) {
        throw UserError("the settings hold a phonebook directory of at most " +
                        std::to_string(DirectoryLength) + " characters and a file name of at " +
                        "most " + std::to_string(NameLength) + ": " + ansiToUtf8(path));
    }
    const std::string shown = shownBookPath(bookPath, path);
    if (!PhoneBookFilesPresent(path.c_str())) {
        if (!create) {
            throw UserError("there is no phonebook " + shown + " (--create makes an empty one)");
        }
        requireEditRight(host, path, shown);
    }
    PhoneBookHandle* book = OpenOrCreatePhoneBook(path.c_str());
    if (book == nullptr) {
        throw UserError("cannot open or create the phonebook " + shown +
                        faultReason(PhoneBookOpenFault()));
    }
    ClosePhoneBook(book);
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (mappedBefore.find(drive) == std::string::npos) {
        keepDriveMapping(drive);
    }
    const LibrarySettings& settings = host.settings();
    if (!NameCurrentPhoneBook(settings.section().c_str(), settings.file().c_str(), path.c_str())) {
        throw UserError("cannot write " + settings.file());
    }
    std::cout << "The current phonebook is " << ansiToUtf8(path) << '\n';
}

std::filesystem::path pairFile(const std::string& path, WORD kind) {
    char name[PhoneBookFileNameSize];
    PhoneBookFileName(path.c_str(), kind, name);
    const std::optional<std::filesystem::path> file = platform::hostPath(name);
    if (!file) {
        throw UserError("cannot reach " + ansiToUtf8(name));
    }
    return *file;
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A change that never finished leaves its journal beside the pair: opening
// the pair rolls it back, and check says so. While the files are read the
// pair stays locked against writers (a change that writes nothing).
//
// Check makes no phonebook, not even the current one that the other
// commands make on first use: a pair that is not there is told as `list`
// tells it, and a lost index is a breach that repair mends.
void check(Host& host, const std::string& bookOption) {
    const std::string path = resolveBookPath(host, bookOption);
    if (!PhoneBookFilesPresent(path.c_str())) {
        throw UserError("there is no phonebook " + shownBookPath(bookOption, path) +
                        " (qvfax phonebook create makes an empty one)");
    }
    const std::filesystem::path journal = pairFile(path, JournalFileKind);
    const std::filesystem::path indexFile = pairFile(path, IndexFileKind);
    std::error_code ignored;
    const bool unfinished = std::filesystem::exists(journal, ignored);
    PhoneBookHandle* book = OpenPhoneBook(path.c_str(), OF_READWRITE);
    const bool locked = book != nullptr && BeginPhoneBookChange(book);
    std::vector<std::string> breaches;
    if (unfinished && std::filesystem::exists(journal, ignored)) {
        breaches.push_back(journal.string() +
                           ": a change that never finished, which cannot be rolled back");
    } else if (unfinished) {
        std::cout << journal.string() << ": a change that never finished was rolled back\n";
    }
    if (std::filesystem::exists(indexFile, ignored)) {
        const std::vector<std::string> found =
            checkPhoneBookFiles(readInputFile(pairFile(path, DataFileKind).string()),
                                readInputFile(indexFile.string()));
        breaches.insert(breaches.end(), found.begin(), found.end());
    } else {
        breaches.push_back(indexFile.string() + ": the index file is missing");
    }
    if (locked) {
        EndPhoneBookChange(book, FALSE);
    }
    ClosePhoneBook(book);
    for (const std::string& breach : breaches) {
        std::cout << breach << '\n';
    }
    if (!breaches.empty()) {
        throw UserError(shownBookPath(bookOption, path) + ": " +
                        counted(breaches.size(), "breach", "breaches") +
                        " (qvfax phonebook repair rebuilds the index)");
    }
    std::cout << "ok\n";
}

// The file as it was, beside it as NAME.bak; a copy kept by an earlier
// repair stays, and this one is NAME.bak2, NAME.bak3 ...
std::filesystem::path keepCopy(const std::filesystem::path& file) {
    for (int number = 1;; ++number) {
        const std::filesystem::path copy =
            file.string() + ".bak" + (number == 1 ? "" : std::to_string(number));
        std::error_code error;
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::none, error);
        if (error != std::errc::file_exists) {
            if (error) {
                throw UserError("cannot keep a copy of " + file.string() + ": " + error.message() +
                                "; nothing was repaired");
            }
            return copy;
        }
    }
}

// A repair whose files could not be written: what the pair is now, and
// the copies of its files kept beside it.
std::string repairFailure(const LockedPair::WriteFailure& failure,
                          const std::vector<std::filesystem::path>& copies) {
    std::string kept;
    for (const std::filesystem::path& copy : copies) {
        kept += (kept.empty() ? "" : ", ") + copy.string();
    }
    if (failure.putBack) {
        return "cannot write " + failure.file + "; nothing was repaired: the phonebook is as it " +
               "was" + (kept.empty() ? "" : " (the copies " + kept + " stay beside it)");
    }
    // Without copies only a missing index was written: the one begun stays.
    return "cannot write " + failure.file + ", nor put the phonebook back as it was: " +
           (kept.empty() ? "the index begun stays, unfinished, where the phonebook had none "
                           "(qvfax phonebook repair tries again)"
                         : "the copies " + kept + " hold what its files were");
}

// The pair is held as a change of the store holds it (locked_pair.h), from
// before its data file is read until the new index is written.
void repair(Host& host, const std::string& bookOption) {
    const std::string path = resolveBookPath(host, bookOption);
    const std::string shown = shownBookPath(bookOption, path);
    requireEditRight(host, path, shown);
    LockedPair pair(path, shown);
    if (pair.rolledBack()) {
        std::cout << pairFile(path, JournalFileKind).string()
                  << ": a change that never finished was rolled back\n";
    }
    const std::string& data = pair.data();
    const std::optional<std::string>& index = pair.index();
    if (index && checkPhoneBookFiles(data, *index).empty()) {
        std::cout << shown << " is sound: nothing to repair\n";
        return;
    }
    const RepairedPair repaired = repairPhoneBookFiles(data);
    const std::filesystem::path dataFile = pairFile(path, DataFileKind);
    const std::filesystem::path indexFile = pairFile(path, IndexFileKind);
    std::error_code ignored;
    std::vector<std::filesystem::path> copies;
    if (std::filesystem::exists(indexFile, ignored)) {
        copies.push_back(keepCopy(indexFile));
    }
    const bool dataChanged = repaired.data != data;
    if (dataChanged) {
        copies.push_back(keepCopy(dataFile));
    }
    if (const std::optional<LockedPair::WriteFailure> failure =
            pair.write(dataChanged ? &repaired.data : nullptr, repaired.index)) {
        throw UserError(repairFailure(*failure, copies));
    }
    for (const std::string& note : repaired.notes) {
        std::cout << note << '\n';
    }
    std::cout << "rebuilt the index of " << shown << ": "
              << counted(repaired.persons, "person", "persons") << ", "
              << counted(repaired.groups, "group", "groups");
    for (const std::filesystem::path& copy : copies) {
        std::cout << (copy == copies.front() ? "; kept " : ", ") << copy.string();
    }
    std::cout << '\n';
    const std::vector<std::string> breaches = checkPhoneBookFiles(repaired.data, repaired.index);
    for (const std::string& breach : breaches) {
        std::cerr << "qvfax: still: " << breach << '\n';
    }
    if (!breaches.empty()) {
        throw UserError("the repaired phonebook still has " +
                        counted(breaches.size(), "breach", "breaches"));
    }
}

} // namespace

} // namespace phonebook

void addPhoneBookCommand(CLI::App& app, Host& host) {
    static std::string bookOption;
    CLI::App* command = addCommandGroup(app, "phonebook", "Phonebook tools");
    applyWhenCompleting(
        command
            ->add_option("--book", bookOption,
                         "The phonebook: a host path or a DOS path (default: the current one)")
            ->type_name("PATH")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));

    command->add_subcommand("create", "Create an empty phonebook")->callback([&host] {
        phonebook::create(host, bookOption);
    });
    auto usedPath = std::make_shared<std::string>();
    auto create = std::make_shared<bool>(false);
    CLI::App* use = command->add_subcommand(
        "use", "Make a phonebook the current one (a host folder gets a drive letter of its own)");
    use->add_option("PATH", *usedPath, "A host path or a DOS path")->required();
    use->add_flag("--create", *create, "Make an empty phonebook there when there is none");
    use->callback([&host, usedPath, create] { phonebook::use(host, *usedPath, *create); });
    auto mend = std::make_shared<bool>(false);
    CLI::App* checkCommand =
        command->add_subcommand("check", "Verify the phonebook's files (it makes none); exit 1 "
                                         "on a breach");
    checkCommand->add_flag("--repair", *mend, "Repair the phonebook instead (see repair)");
    checkCommand->callback([&host, mend] {
        *mend ? phonebook::repair(host, bookOption) : phonebook::check(host, bookOption);
    });
    command
        ->add_subcommand("repair",
                         "Rebuild the index from the data file's sound records (a sound pair is "
                         "left alone); the files replaced are kept as NAME.idx.bak and "
                         "NAME.pbf.bak, or .bak2, .bak3 ... beside earlier copies")
        ->callback([&host] { phonebook::repair(host, bookOption); });

    phonebook::addRecordCommands(*command, host, bookOption);
    phonebook::addLinkCommands(*command, host, bookOption);
    phonebook::addCsvCommands(*command, host, bookOption);
}

} // namespace qvfax
