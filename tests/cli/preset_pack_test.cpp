// Preset packs as users have them: folder trees and archives of them, holding things that are
// not develop presets, converted into the same tree, with groups named after their folders.
#include "cli/cli_runner.h"
#include "presets/archive_reader.h"
#include "support/temp_folder.h"
#include "support/xmp_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <locale.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

namespace morvane::cli {
namespace {

using test::ReadFile;
using test::TempFolder;

std::string Preset(const std::string& title, const std::string& type = "Develop") {
    return "s = {\n\ttitle = \"" + title + "\",\n\ttype = \"" + type +
           "\",\n\tvalue = {\n\t\tsettings = {\n\t\t\tExposure = 0.5,\n\t\t},\n\t},\n}\n";
}

// The pack, two levels deep, with a Chinese folder name, a macOS "._" file, a print
// template, a readme, and one name in two folders.
const std::vector<std::pair<std::string, std::string>> kPack = {
    {"Warm/Sunset.lrtemplate", Preset("Sunset")},
    {"Warm/Deep/Ember.lrtemplate", Preset("Ember")},
    {"\xE5\x86\xB7\xE8\x89\xB2/Frost.lrtemplate", Preset("Frost")},
    {"\xE5\x86\xB7\xE8\x89\xB2/Sunset.lrtemplate", Preset("Cold sunset")},
    {"Warm/._Sunset.lrtemplate", "\x00\x05\x16\x07 AppleDouble"},
    {"Print/Contact Sheet.lrtemplate", Preset("Contact Sheet", "Print")},
    {"README.txt", "Thanks for downloading!"},
};

void WritePack(const TempFolder& folder) {
    for (const auto& [path, bytes] : kPack) {
        const auto slash = path.rfind('/');
        std::string made;
        for (std::size_t start = 0; slash != std::string::npos && start < slash;) {
            const auto end = std::min(path.find('/', start), slash);
            if (!made.empty()) {
                made += '/';
            }
            made.append(path, start, end - start);
            if (!std::filesystem::exists(folder / made)) {
                folder.MakeFolder(made);
            }
            start = end + 1;
        }
        folder.Write(path, bytes);
    }
}

// Writes `members` as an archive of `format` ("zip", "7zip", "gnutar"), their names in UTF-8
// (marked so in a zip) unless `options` say otherwise.
void WriteArchive(const std::string& path, const std::string& format,
                  const std::vector<std::pair<std::string, std::string>>& members,
                  const std::string& options = "") {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    const locale_t previous = uselocale(utf8);
    archive* writer = archive_write_new();
    archive_write_set_format_by_name(writer, format.c_str());
    if (!options.empty()) {
        archive_write_set_options(writer, options.c_str());
    }
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK);
    for (const auto& [name, bytes] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(writer, entry);
        archive_write_data(writer, bytes.data(), bytes.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    uselocale(previous);
    freelocale(utf8);
}

std::string GroupOf(const std::string& xmpPath) {
    const std::string text = ReadFile(xmpPath);
    const auto group = text.find("<crs:Group>");
    const auto start = text.find('>', text.find("<rdf:li", group)) + 1;
    return text.substr(start, text.find("</rdf:li>", start) - start);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

const std::string kCold = "\xE5\x86\xB7\xE8\x89\xB2";

TEST(PresetPack, AFolderTreeConvertsIntoTheSameTree) {
    const TempFolder in;
    const TempFolder out;
    WritePack(in);
    // A link back up the tree is walked once, never round and round.
    std::filesystem::create_directory_symlink("..", in / "Warm/Deep/up");
    // Without --recursive the run finds nothing, and says where the presets are.
    const CliResult flat = RunCli({"convert", "-o", out.path(), in.path()});
    EXPECT_EQ(flat.status, kExitSomeFailed);
    EXPECT_EQ(flat.err, "morvane-cli: \"" + in.path() +
                            "\" holds no preset itself but 6 in its subfolders; add --recursive "
                            "(-r) to convert them\nmorvane-cli: no preset found\n");

    EXPECT_EQ(
        Lines(RunCli({"list", "-r", in.path()}).out),
        (std::vector<std::string>{"Print/Contact Sheet.lrtemplate", "Warm/._Sunset.lrtemplate",
                                  "Warm/Deep/Ember.lrtemplate", "Warm/Sunset.lrtemplate",
                                  kCold + "/Frost.lrtemplate", kCold + "/Sunset.lrtemplate"}));

    const CliResult result =
        RunCli({"convert", "-r", "--flavour", "modern", "-o", out.path(), in.path()});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{out / "Warm/Deep/Ember.xmp", out / "Warm/Sunset.xmp",
                                        out / kCold + "/Frost.xmp", out / kCold + "/Sunset.xmp"}));
    EXPECT_NE(result.err.find("skipped " + in / "Warm/._Sunset.lrtemplate" +
                              " (a macOS resource file, not a preset)"),
              std::string::npos);
    EXPECT_NE(result.err.find("skipped " + in / "Print/Contact Sheet.lrtemplate" +
                              " (a Print template, not a develop preset)"),
              std::string::npos);
    EXPECT_NE(result.err.find("Converted 4 of 6 presets, 2 skipped."), std::string::npos);
    // Each preset in the group of the folder that holds it.
    EXPECT_EQ(GroupOf(out / "Warm/Sunset.xmp"), "Warm");
    EXPECT_EQ(GroupOf(out / "Warm/Deep/Ember.xmp"), "Deep");
    EXPECT_EQ(GroupOf(out / kCold + "/Frost.xmp"), kCold);
    // --group puts them all in one.
    const TempFolder grouped;
    RunCli({"convert", "-r", "--flavour", "modern", "--group", "Mine", "-o", grouped.path(),
            in.path()});
    EXPECT_EQ(GroupOf(grouped / "Warm/Sunset.xmp"), "Mine");
}

TEST(PresetPack, AnArchiveConvertsAsItsTree) {
    const TempFolder in;
    const TempFolder out;
    // A zip written on Chinese Windows holds its names in code page 936, unmarked.
    const struct {
        std::string file;
        std::string format;
        std::string options;
        std::string codePage;
    } archives[] = {{"pack.zip", "zip", "", "system"},
                    {"pack.7z", "7zip", "", "system"},
                    {"pack.tar", "gnutar", "", "system"},
                    {"pack.zip", "zip", "zip:hdrcharset=CP936", "936"}};
    for (const auto& [file, format, options, codePage] : archives) {
        SCOPED_TRACE(format + " " + options);
        std::vector<std::pair<std::string, std::string>> members;
        for (const auto& [name, bytes] : kPack) {
            members.emplace_back("Pack/" + name, bytes);
        }
        WriteArchive(in / file, format, members, options);
        const TempFolder target;
        const CliResult result = RunCli({"convert", "--flavour", "modern", "--code-page", codePage,
                                         "-o", target.path(), in / file});
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        // Every member sits in the folder "Pack": unpacked once, into that folder.
        EXPECT_EQ(Lines(result.out),
                  (std::vector<std::string>{target / "Pack/Warm/Deep/Ember.xmp",
                                            target / "Pack/Warm/Sunset.xmp",
                                            target / "Pack/" + kCold + "/Frost.xmp",
                                            target / "Pack/" + kCold + "/Sunset.xmp"}));
        EXPECT_EQ(GroupOf(target / "Pack/" + kCold + "/Frost.xmp"), kCold);
        EXPECT_NE(result.err.find("skipped " + in / file + "/Pack/Print/Contact Sheet.lrtemplate"),
                  std::string::npos)
            << result.err;
    }
}

// list takes what convert takes, and names each preset where convert would write it.
TEST(PresetPack, ListShowsTreesAndArchivesAsConvertReadsThem) {
    const TempFolder in;
    const std::string tree = in.MakeFolder("tree");
    in.Write("tree/readme.txt", "hello");
    in.MakeFolder("tree/Warm");
    in.Write("tree/Warm/Sunset.lrtemplate", Preset("Sunset"));
    WriteArchive(in / "pack.zip", "zip", {{"Pack/Cold/Frost.lrtemplate", Preset("Frost")}});

    const CliResult flat = RunCli({"list", tree});
    EXPECT_EQ(flat.status, kExitSuccess);
    EXPECT_EQ(flat.out, "");
    EXPECT_EQ(flat.err, "morvane-cli: \"" + tree +
                            "\" holds no preset itself but 1 in its subfolders; add --recursive "
                            "(-r) to list them\n");
    const CliResult both = RunCli({"list", "-r", tree, in / "pack.zip"});
    EXPECT_EQ(both.status, kExitSuccess) << both.err;
    EXPECT_EQ(both.out, "Warm/Sunset.lrtemplate\nPack/Cold/Frost.lrtemplate\n");
    // Members beside the top folder, or in two of them: under a folder of the archive's name.
    WriteArchive(in / "two.zip", "zip",
                 {{"Pack/Cold/Frost.lrtemplate", Preset("Frost")}, {"readme.txt", "hello"}});
    WriteArchive(in / "tops.zip", "zip",
                 {{"A/Frost.lrtemplate", Preset("Frost")}, {"B/Sun.lrtemplate", Preset("Sun")}});
    EXPECT_EQ(RunCli({"list", in / "two.zip", in / "tops.zip"}).out,
              "two/Pack/Cold/Frost.lrtemplate\ntops/A/Frost.lrtemplate\ntops/B/Sun.lrtemplate\n");
    EXPECT_EQ(RunCli({"list", in / "tree/readme.txt"}).status, kExitUsage);
}

// A pack zipped on a Mac stores its names decomposed ("e" and a combining accent), as its
// folders held them: the zip and the unpacked folder give the same bytes, however the archive
// is laid out (its data behind a self-extractor, or with 64-bit sizes).
TEST(PresetPack, AZipsNamesKeepTheBytesItStores) {
    const std::string decomposed = "Cafe\xCC\x81 Noe\xCC\x88l";
    const std::string composed = "Caf\xC3\xA9 No\xC3\xABl";
    // The archive library composes the names it writes: it writes a stand-in of the same
    // length, which then takes the decomposed bytes in the local header and the directory.
    const std::string standIn = "Caf\xC3\xA9_ No\xC3\xABl_";
    const TempFolder in;
    in.MakeFolder("Pack");
    in.Write("Pack/" + decomposed + ".lrtemplate", Preset("One"));
    in.Write("Pack/" + composed + " 2.lrtemplate", Preset("Two"));
    const std::vector<std::pair<std::string, std::string>> members = {
        {"Pack/" + standIn + ".lrtemplate", Preset("One")},
        {"Pack/" + composed + " 2.lrtemplate", Preset("Two")}};
    const auto writeZip = [&](const std::string& name, const std::string& options,
                              const std::string& before) {
        WriteArchive(in / name, "zip", members, options);
        std::string bytes = before + ReadFile(in / name);
        for (auto at = bytes.find(standIn); at != std::string::npos; at = bytes.find(standIn)) {
            bytes.replace(at, standIn.size(), decomposed);
        }
        in.Write(name, bytes);
    };
    writeZip("pack.zip", "", "");
    writeZip("pack64.zip", "zip:zip64", "");
    writeZip("behind.zip", "", "#!/bin/sh\nexit 0\n");
    for (const std::string input : {"Pack", "pack.zip", "pack64.zip", "behind.zip"}) {
        SCOPED_TRACE(input);
        const CliResult listed = RunCli({"list", "-r", in / input});
        EXPECT_EQ(listed.status, kExitSuccess) << listed.err;
        const std::string folder = input == "Pack" ? "" : "Pack/";
        EXPECT_EQ(Lines(listed.out),
                  (std::vector<std::string>{folder + decomposed + ".lrtemplate",
                                            folder + composed + " 2.lrtemplate"}));
    }
}

TEST(PresetPack, MemberNamesNeverLeadOutOfTheArchivesFolder) {
    const TempFolder in;
    const TempFolder out;
    WriteArchive(in / "evil.zip", "zip",
                 {{"../../evil.lrtemplate", Preset("E")},
                  {"/etc/x.lrtemplate", Preset("X")},
                  {"a/../../b/y.lrtemplate", Preset("Y")}});
    const CliResult result = RunCli({"convert", "-o", out.path(), in / "evil.zip"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{out / "evil/a/b/y.xmp", out / "evil/etc/x.xmp",
                                        out / "evil/evil.xmp"}));
    EXPECT_EQ(out.Names(), std::vector<std::string>{"evil"});
}

// An archive's name less its extension is a folder inside the destination, or none: dots and
// blanks at its ends go, so "...zip" does not lead to the destination's parent.
TEST(PresetPack, AnArchivesNameNeverLeadsOutOfTheDestination) {
    const struct {
        std::string archive;
        std::string written;
    } cases[] = {{"...zip", "w.xmp"},
                 {"..zip", "w.xmp"},
                 {".zip", "w.xmp"},
                 {" .. .zip", "w.xmp"},
                 {"..pack..zip", "pack/w.xmp"}};
    for (const auto& [archive, written] : cases) {
        SCOPED_TRACE(archive);
        const TempFolder in;
        const TempFolder out;
        WriteArchive(in / archive, "zip", {{"w.lrtemplate", Preset("W")}});
        const std::string destination = out.MakeFolder("dest");
        const CliResult result = RunCli({"convert", "-o", destination, in / archive});
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, destination + "/" + written + "\n");
        EXPECT_EQ(out.Names(), std::vector<std::string>{"dest"});
    }
}

// Each input fails on its own: an archive that is none, a damaged one, a member whose name
// cannot be read in the code page given; the rest converts, and the run says it failed.
TEST(PresetPack, OneBadInputFailsAloneAndTheOthersConvert) {
    const TempFolder in;
    const TempFolder out;
    const std::string single = in.Write("single.lrtemplate", Preset("Single"));
    const std::string fake = in.Write("fake.zip", "just some text");
    WriteArchive(in / "ok.zip", "zip", {{"a.lrtemplate", Preset("A")}});
    // Two names not marked as UTF-8: one GBK can read (中), one it cannot (81 7F).
    WriteArchive(in / "names.zip", "zip",
                 {{"QQ.lrtemplate", Preset("Q")}, {"RR.lrtemplate", Preset("R")}});
    std::string names = ReadFile(in / "names.zip");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"QQ", "\x81\x7F"},
                                   std::pair<std::string, std::string>{"RR", "\xD6\xD0"}}) {
        for (auto at = names.find(from + ".lrt"); at != std::string::npos;
             at = names.find(from + ".lrt", at)) {
            names.replace(at, 2, to);
        }
    }
    const std::string patched = in.Write("names.zip", names);
    const CliResult result = RunCli(
        {"convert", "--code-page", "936", "-o", out.path(), single, fake, in / "ok.zip", patched});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{out / "names/\xE4\xB8\xAD.xmp",
                                                           out / "ok/a.xmp", out / "single.xmp"}));
    EXPECT_NE(result.err.find("Cannot open file \"" + fake + "\""), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Cannot open file \"" + patched + "\". A member's name cannot be"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.ends_with("Converted 3 of 3 presets; 2 inputs could not be read.\n"))
        << result.err;
    const CliResult listed = RunCli({"list", "--code-page", "936", fake, in / "ok.zip"});
    EXPECT_EQ(listed.status, kExitSomeFailed);
    EXPECT_EQ(listed.out, "ok/a.lrtemplate\n");
}

// A member larger than any preset (a "zip bomb") fails alone, without taking the memory.
TEST(PresetPack, AHugeMemberFailsAlone) {
    const TempFolder in;
    const TempFolder out;
    WriteArchive(in / "bomb.zip", "zip",
                 {{"huge.lrtemplate", std::string(kLargestMember + 1, ' ')},
                  {"fine.lrtemplate", Preset("Fine")}});
    const CliResult result = RunCli({"convert", "-o", out.path(), in / "bomb.zip"});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_EQ(result.out, out / "bomb/fine.xmp\n");
    EXPECT_NE(result.err.find("A member larger than 256 MB"), std::string::npos) << result.err;
}

TEST(PresetPack, ExistingFilesAreReplacedKeptOrLeftBeside) {
    const TempFolder in;
    const std::string source = in.Write("Look.lrtemplate", Preset("Look"));
    for (const auto& [policy, names, kept] :
         {std::tuple{"replace", std::vector<std::string>{"Look.xmp"}, false},
          std::tuple{"skip", std::vector<std::string>{"Look.xmp"}, true},
          std::tuple{"rename", std::vector<std::string>{"Look (2).xmp", "Look.xmp"}, true}}) {
        SCOPED_TRACE(policy);
        const TempFolder out;
        out.Write("Look.xmp", "mine");
        const CliResult result =
            RunCli({"convert", "--existing", policy, "-o", out.path(), source});
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(out.Names(), names);
        EXPECT_EQ(ReadFile(out / "Look.xmp") == "mine", kept);
    }
}

// A name the next number makes too long for the file system stops that preset with a failure
// naming that name, in a dry run as in a real one, rather than trying numbers forever.
TEST(PresetPack, RenamingPastTheLongestNameFailsThatPreset) {
    const TempFolder in;
    const TempFolder out;
    const std::string stem(250, 'x');
    WriteArchive(in / "pack.zip", "zip", {{stem + ".lrtemplate", Preset("Long")}});
    out.MakeFolder("pack");
    out.Write("pack/" + stem + ".xmp", "mine");
    for (const std::string dryRun : {"--dry-run", "--report"}) {
        const CliResult result =
            RunCli({"convert", "--existing", "rename", dryRun, "-o", out.path(), in / "pack.zip"});
        EXPECT_EQ(result.status, kExitSomeFailed) << dryRun;
        EXPECT_NE((result.out + result.err).find(stem + " (2).xmp"), std::string::npos)
            << result.out << result.err;
        EXPECT_EQ(ReadFile(out / "pack/" + stem + ".xmp"), "mine");
    }
}

TEST(PresetPack, ADryRunSaysWhatWouldHappenAndWritesNothing) {
    const TempFolder in;
    const TempFolder out;
    WritePack(in);
    out.MakeFolder("Warm");
    out.Write("Warm/Sunset.xmp", "mine");
    const CliResult result = RunCli({"convert", "-r", "--dry-run", "-o", out.path(), in.path()});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{"would replace " + out / "Warm/Sunset.xmp",
                                        "would skip " + in / "Print/Contact Sheet.lrtemplate" +
                                            " (a Print template, not a develop preset)",
                                        "would skip " + in / "Warm/._Sunset.lrtemplate" +
                                            " (a macOS resource file, not a preset)",
                                        "would write " + out / "Warm/Deep/Ember.xmp",
                                        "would write " + out / kCold + "/Frost.xmp",
                                        "would write " + out / kCold + "/Sunset.xmp"}));
    EXPECT_EQ(out.Names(), std::vector<std::string>{"Warm"});
    EXPECT_EQ(ReadFile(out / "Warm/Sunset.xmp"), "mine");
}

// A dry run takes the decisions of the run it stands for: the same counts, the same status,
// the same names, whatever the presets and the folder hold.
TEST(PresetPack, ADryRunPredictsTheRun) {
    const TempFolder in;
    in.Write("good.lrtemplate", Preset("Good"));
    in.Write("broken.lrtemplate", "s = { value = { settings = { Exposure = } } }");
    in.Write("bare.lrtemplate", "s = { value = { } }");
    in.Write("print.lrtemplate", Preset("Print", "Print"));
    in.Write("mine.xmp", "a Camera Raw preset of the user's own");
    WriteArchive(in / "twice.zip", "zip",
                 {{"a/same.lrtemplate", Preset("A")}, {"b/same.lrtemplate", Preset("B")}});
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> inputs;
    } cases[] = {
        {{}, {in.path()}},
        {{"--existing", "skip"}, {in / "twice.zip"}},
        {{"--existing", "rename"}, {in / "good.lrtemplate", in / "good.lrtemplate"}},
        {{"--flavour", "old"}, {in.path()}},
        {{}, {in / "mine.xmp"}},
    };
    for (const auto& [args, inputs] : cases) {
        const TempFolder out;
        // What is there already: the first output's name taken.
        out.Write("good.xmp", "taken");
        // A preset named into its own folder would be written over itself.
        const bool intoItsFolder = inputs.front() == in / "mine.xmp";
        std::vector<std::string> command = {"convert", "-o",
                                            intoItsFolder ? in.path() : out.path()};
        command.insert(command.end(), args.begin(), args.end());
        command.insert(command.end(), inputs.begin(), inputs.end());
        std::vector<std::string> dryCommand = command;
        dryCommand.insert(dryCommand.begin() + 1, "--dry-run");
        const CliResult dry = RunCli(dryCommand);
        const CliResult real = RunCli(command);
        SCOPED_TRACE(dry.out + dry.err + "\n--- the run:\n" + real.out + real.err);
        EXPECT_EQ(dry.status, real.status);
        const auto summary = [](const std::string& err, const std::string& start) {
            const auto at = err.find(start);
            return at == std::string::npos
                       ? std::string()
                       : err.substr(at + start.size(), err.find('\n', at) - at - start.size());
        };
        EXPECT_EQ(summary(dry.err, "Would convert "), summary(real.err, "Converted "));
        // The names written are the names foretold.
        std::vector<std::string> foretold;
        for (const std::string& line : Lines(dry.out)) {
            for (const std::string start : {"would write ", "would replace "}) {
                if (line.starts_with(start)) {
                    foretold.push_back(line.substr(start.size()));
                }
            }
        }
        std::sort(foretold.begin(), foretold.end());
        EXPECT_EQ(foretold, Lines(real.out));
    }
}

TEST(PresetPack, JsonGivesOneObjectPerPreset) {
    const TempFolder in;
    const TempFolder out;
    in.Write("a.lrtemplate", Preset("A"));
    in.Write("web.lrtemplate", Preset("Web page", "Web"));
    const CliResult result =
        RunCli({"convert", "--json", "--flavour", "modern", "-o", out.path(), in.path()});
    EXPECT_EQ(result.status, kExitSuccess);
    std::map<std::string, nlohmann::json> bySource;
    for (const auto& line : Lines(result.out)) {
        const auto object = nlohmann::json::parse(line);
        bySource[object.at("source").get<std::string>()] = object;
    }
    ASSERT_EQ(bySource.size(), 2u);
    const auto& converted = bySource.at(in / "a.lrtemplate");
    EXPECT_EQ(converted.at("status"), "converted");
    EXPECT_EQ(converted.at("output"), out / "a.xmp");
    EXPECT_EQ(converted.at("carried"), nlohmann::json::array({"Exposure"}));
    // A dry run's objects hold the same lists.
    const CliResult dry = RunCli(
        {"convert", "--json", "--dry-run", "--flavour", "modern", "-o", out.path(), in.path()});
    for (const auto& line : Lines(dry.out)) {
        const auto object = nlohmann::json::parse(line);
        if (object.at("source") == in / "a.lrtemplate") {
            for (const char* list : {"carried", "defaults", "leftBehind"}) {
                EXPECT_EQ(object.at(list), converted.at(list)) << list;
            }
        }
    }
    const auto& skipped = bySource.at(in / "web.lrtemplate");
    EXPECT_EQ(skipped.at("status"), "skipped");
    EXPECT_EQ(skipped.at("reason"), "a Web template, not a develop preset");
    EXPECT_TRUE(skipped.at("output").is_null());
}

} // namespace
} // namespace morvane::cli
